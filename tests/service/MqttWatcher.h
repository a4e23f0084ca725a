#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct mosquitto;
struct mosquitto_message;

namespace qlx::test {

/// A subscriber to every topic of a broker, as a dashboard would be: keeps the latest payload
/// of each topic and how many messages came for it.
class MqttWatcher {
 public:
  using Clock = std::chrono::steady_clock;
  /// The latest payload of each topic (an empty payload removes the topic).
  using Topics = std::map<std::string, std::string>;
  /// Every payload of each topic in arrival order.
  using History = std::map<std::string, std::vector<std::string>>;

  /// Connects to the broker on this loopback port and subscribes to "#"; retained messages
  /// arrive first.
  explicit MqttWatcher(int port);
  ~MqttWatcher();
  MqttWatcher(const MqttWatcher&) = delete;
  MqttWatcher& operator=(const MqttWatcher&) = delete;

  /// Waits until the topics satisfy the condition or the bound has passed; true when they did.
  bool waitFor(const std::function<bool(const Topics&)>& condition,
               std::chrono::milliseconds bound = std::chrono::seconds(20));
  /// Waits until the topic holds this payload.
  bool waitForPayload(const std::string& topic, const std::string& payload,
                      std::chrono::milliseconds bound = std::chrono::seconds(20));
  /// Waits until the topic's payloads, in arrival order, hold these ones in this order (others
  /// may come between them).
  bool waitForSequence(const std::string& topic, const std::vector<std::string>& payloads,
                       std::chrono::milliseconds bound = std::chrono::seconds(30));
  /// Waits for the next message on the topic after this call, and gives its payload (empty
  /// when none came within the bound).
  std::string next(const std::string& topic,
                   std::chrono::milliseconds bound = std::chrono::seconds(20));
  /// The latest payload of the topic, or empty.
  std::string latest(const std::string& topic);
  /// A copy of every topic's latest payload.
  Topics topics();

 private:
  static void onConnect(mosquitto* mosq, void* object, int result);
  static void onMessage(mosquitto* mosq, void* object, const mosquitto_message* message);

  mosquitto* mosq_ = nullptr;
  std::mutex mutex_;
  std::condition_variable changed_;
  Topics topics_;
  History history_;
};

}  // namespace qlx::test
