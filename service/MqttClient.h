#pragma once

#include <QObject>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "service/ServiceConfig.h"
#include "service/Topics.h"

struct mosquitto;

namespace qlx {

/// The service's one connection to the broker, through libmosquitto. Every message qlxd sends
/// is retained and holds the latest value of its topic, so the client keeps exactly one
/// payload per topic: sent at once while connected, and all of them again after each
/// (re)connection. Nothing else is buffered, so a broker that is away for a day costs no
/// memory. Reconnects by itself with a growing delay (1 s to 30 s). Lives on the Qt thread.
class MqttClient : public QObject {
 public:
  static constexpr unsigned kReconnectMinSeconds = 1;
  static constexpr unsigned kReconnectMaxSeconds = 30;

  /// The broker and the password read from its file; the last will is the service topic's
  /// "offline".
  MqttClient(BrokerConfig broker, std::string password, QObject* parent = nullptr);
  ~MqttClient() override;

  MqttClient(const MqttClient&) = delete;
  MqttClient& operator=(const MqttClient&) = delete;

  /// Starts connecting in the background; false and the reason when the settings cannot be
  /// used at all (a broker that cannot be reached is no such reason: it is tried again).
  bool start(std::string* error);
  /// Makes payload the latest value of topic: sent now when connected, and after every
  /// reconnection. An empty payload deletes the broker's value once and is then forgotten.
  void retain(const std::string& topic, const std::string& payload);
  /// Sends these last values and the service's "offline", waits up to the bound for the broker
  /// to take them, and disconnects.
  void finish(const std::vector<Retained>& last, int boundMs);
  /// True while the broker has accepted the connection.
  bool connected() const { return connected_; }
  /// How many times the broker has accepted the connection.
  int connections() const { return connections_; }

 private:
  // libmosquitto calls these on its own network thread.
  static void onConnect(mosquitto* mosq, void* object, int result);
  static void onDisconnect(mosquitto* mosq, void* object, int result);
  static void onPublish(mosquitto* mosq, void* object, int mid);
  static void onLog(mosquitto* mosq, void* object, int level, const char* text);
  void connectedEvent(int result);
  void disconnectedEvent(int result);
  void libraryError(const std::string& text);
  /// Says why an attempt to connect failed, once for each new reason.
  void attemptFailed(std::string reason);
  void publish(const std::string& topic, const std::string& payload);
  void firstConnect();

  BrokerConfig broker_;
  std::string password_;
  mosquitto* mosq_ = nullptr;
  bool connected_ = false;
  bool loopRunning_ = false;
  // Until the first connection attempt gets under way, the network thread waits for one, so
  // those attempts are repeated here, with the same growing delay.
  unsigned firstConnectDelaySeconds_ = kReconnectMinSeconds;
  int connections_ = 0;
  // The last reason said for a failed attempt, so that retries do not repeat it.
  std::string saidFailure_;
  std::map<std::string, std::string> latest_;
  std::set<int> unacknowledged_;
};

}  // namespace qlx
