/*
 * Records what a broker delivers and lets a test wait for it. The library's network thread runs
 * the callbacks, which fill topics_ and history_ under mutex_ and then signal changed_; the
 * waiting methods test their condition under the same mutex, so no message slips in between the
 * test and the sleep.
 */
#include "tests/service/MqttWatcher.h"

#include <mosquitto.h>

namespace qlx::test {

MqttWatcher::MqttWatcher(int port) {
  mosquitto_lib_init();
  // With a null id the client gets a generated one, so several watchers can share a broker without
  // pushing each other out.
  mosq_ = mosquitto_new(nullptr, true, this);
  mosquitto_connect_callback_set(mosq_, &MqttWatcher::onConnect);
  mosquitto_message_callback_set(mosq_, &MqttWatcher::onMessage);
  mosquitto_reconnect_delay_set(mosq_, 1, 1, false);
  mosquitto_connect_async(mosq_, "127.0.0.1", port, 30);
  mosquitto_loop_start(mosq_);
}

MqttWatcher::~MqttWatcher() {
  mosquitto_disconnect(mosq_);
  // The network thread must be gone before the client is freed, as its callbacks use this object's
  // members.
  mosquitto_loop_stop(mosq_, true);
  mosquitto_destroy(mosq_);
}

// Subscribed again after every reconnection, so a restarted broker is watched too.
void MqttWatcher::onConnect(mosquitto* mosq, void*, int result) {
  if (result == 0) mosquitto_subscribe(mosq, nullptr, "#", 1);
}

void MqttWatcher::onMessage(mosquitto*, void* object, const mosquitto_message* message) {
  auto* self = static_cast<MqttWatcher*>(object);
  const std::string payload(static_cast<const char*>(message->payload),
                            static_cast<std::size_t>(message->payloadlen));
  {
    const std::lock_guard lock(self->mutex_);
    if (payload.empty()) {
      self->topics_.erase(message->topic);
    } else {
      self->topics_[message->topic] = payload;
    }
    // A removal is recorded too, as an empty payload.
    self->history_[message->topic].push_back(payload);
  }
  self->changed_.notify_all();
}

bool MqttWatcher::waitFor(const std::function<bool(const Topics&)>& condition,
                          std::chrono::milliseconds bound) {
  // The condition runs with mutex_ held, so it must not call latest(), topics() or another locking
  // method.
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, bound, [&] { return condition(topics_); });
}

bool MqttWatcher::waitForPayload(const std::string& topic, const std::string& payload,
                                 std::chrono::milliseconds bound) {
  return waitFor(
      [&](const Topics& t) {
        const auto it = t.find(topic);
        return it != t.end() && it->second == payload;
      },
      bound);
}

std::string MqttWatcher::next(const std::string& topic, std::chrono::milliseconds bound) {
  std::unique_lock lock(mutex_);
  // Earlier messages do not count: with 3 seen, the wait ends at 4 or more and entry 3 is
  // returned.
  const std::size_t seen = history_[topic].size();
  if (!changed_.wait_for(lock, bound, [&] { return history_[topic].size() > seen; })) return {};
  return history_[topic][seen];
}

bool MqttWatcher::waitForSequence(const std::string& topic,
                                  const std::vector<std::string>& payloads,
                                  std::chrono::milliseconds bound) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, bound, [&] {
    // Counted anew at each wake-up over the whole history, so payloads from before the call count
    // as well.
    std::size_t matched = 0;
    for (const std::string& p : history_[topic]) {
      if (matched < payloads.size() && p == payloads[matched]) ++matched;
    }
    return matched == payloads.size();
  });
}

std::string MqttWatcher::latest(const std::string& topic) {
  const std::lock_guard lock(mutex_);
  const auto it = topics_.find(topic);
  return it == topics_.end() ? std::string{} : it->second;
}

MqttWatcher::Topics MqttWatcher::topics() {
  const std::lock_guard lock(mutex_);
  return topics_;
}

}  // namespace qlx::test
