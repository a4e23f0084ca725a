/*
 * Keeps one retained message per topic on an MQTT broker through libmosquitto. The library's
 * callbacks run on its network thread and post their events to the Qt thread, where the connection
 * flag, the stored payloads and the unacknowledged message ids are used without a lock. start()
 * has to come first, as it makes the handle that publishing needs; retain() then stores values,
 * and connectedEvent() sends the whole store again. finish() sends the last values and ends the
 * connection.
 */
#include "service/MqttClient.h"

#include <mosquitto.h>

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>
#include <algorithm>
#include <iostream>
#include <mutex>

namespace qlx {

namespace {

constexpr int kKeepAliveSeconds = 30;
// At this level the broker acknowledges each message, and finish() relies on that to know when the
// last ones have arrived.
constexpr int kQos = 1;
// Where Debian keeps the system's CA certificates, for mqtts:// without a ca_file.
constexpr const char* kSystemCaPath = "/etc/ssl/certs";

void initLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { mosquitto_lib_init(); });
}

}  // namespace

MqttClient::MqttClient(BrokerConfig broker, std::string password, QObject* parent)
    : QObject(parent), broker_(std::move(broker)), password_(std::move(password)) {}

MqttClient::~MqttClient() {
  if (mosq_ == nullptr) return;
  // Stopping without force waits for the network thread, which ends only after the disconnect. The
  // handle goes last because that thread uses it; after finish() nothing else is left to free.
  if (loopRunning_) {
    mosquitto_disconnect(mosq_);
    mosquitto_loop_stop(mosq_, false);
  }
  mosquitto_destroy(mosq_);
}

// The client is touched only on the Qt thread: each event of the network thread is handed
// over there, and dropped by Qt if the client is gone by then.
void MqttClient::onConnect(mosquitto*, void* object, int result) {
  auto* client = static_cast<MqttClient*>(object);
  QMetaObject::invokeMethod(
      client, [client, result] { client->connectedEvent(result); }, Qt::QueuedConnection);
}

void MqttClient::onDisconnect(mosquitto*, void* object, int result) {
  auto* client = static_cast<MqttClient*>(object);
  QMetaObject::invokeMethod(
      client, [client, result] { client->disconnectedEvent(result); }, Qt::QueuedConnection);
}

void MqttClient::onPublish(mosquitto*, void* object, int mid) {
  auto* client = static_cast<MqttClient*>(object);
  // publish() inserts the id on the Qt thread and this erase is queued to the same thread, so it
  // runs after the insert even when the acknowledgement arrives first.
  QMetaObject::invokeMethod(
      client, [client, mid] { client->unacknowledged_.erase(mid); }, Qt::QueuedConnection);
}

void MqttClient::onLog(mosquitto*, void* object, int level, const char* text) {
  if ((level & MOSQ_LOG_ERR) == 0 || text == nullptr) return;
  auto* client = static_cast<MqttClient*>(object);
  QMetaObject::invokeMethod(
      client, [client, error = std::string(text)] { client->libraryError(error); },
      Qt::QueuedConnection);
}

bool MqttClient::start(std::string* error) {
  initLibrary();
  const auto failed = [&](const std::string& what, int rc) {
    *error = what + ": " + mosquitto_strerror(rc);
    return false;
  };
  mosq_ = mosquitto_new(broker_.clientId.c_str(), true, this);
  if (mosq_ == nullptr) {
    *error = "cannot make an MQTT client";
    return false;
  }
  if (!broker_.user.empty()) {
    const int rc = mosquitto_username_pw_set(
        mosq_, broker_.user.c_str(), broker_.passwordFile.empty() ? nullptr : password_.c_str());
    if (rc != MOSQ_ERR_SUCCESS) return failed("user name", rc);
  }
  const std::string will = serviceTopic(broker_);
  // The will travels with the connection request, so it must be set before connecting. It is
  // retained on the topic that later carries "online", and replaces that value when the connection
  // breaks.
  int rc =
      mosquitto_will_set(mosq_, will.c_str(), static_cast<int>(std::string_view(kOffline).size()),
                         kOffline, kQos, true);
  if (rc != MOSQ_ERR_SUCCESS) return failed("last will", rc);
  if (broker_.tls) {
    rc = mosquitto_tls_set(mosq_, broker_.caFile.empty() ? nullptr : broker_.caFile.c_str(),
                           broker_.caFile.empty() ? kSystemCaPath : nullptr, nullptr, nullptr,
                           nullptr);
    if (rc != MOSQ_ERR_SUCCESS) return failed("TLS", rc);
  }
  mosquitto_connect_callback_set(mosq_, &MqttClient::onConnect);
  mosquitto_disconnect_callback_set(mosq_, &MqttClient::onDisconnect);
  mosquitto_publish_callback_set(mosq_, &MqttClient::onPublish);
  mosquitto_log_callback_set(mosq_, &MqttClient::onLog);
  mosquitto_reconnect_delay_set(mosq_, kReconnectMinSeconds, kReconnectMaxSeconds, true);
  rc = mosquitto_loop_start(mosq_);
  if (rc != MOSQ_ERR_SUCCESS) return failed("MQTT network thread", rc);
  loopRunning_ = true;
  firstConnect();
  return true;
}

// A broker that is not there yet is no failure: it is asked again and again.
void MqttClient::firstConnect() {
  // A retry timer can still fire after finish() has stopped the network thread.
  if (!loopRunning_) return;
  const int rc =
      mosquitto_connect_async(mosq_, broker_.host.c_str(), broker_.port, kKeepAliveSeconds);
  // Success means only that the attempt is under way; its outcome comes through the callbacks, and
  // the library makes the later attempts itself.
  if (rc == MOSQ_ERR_SUCCESS) return;
  std::cerr << "qlxd: broker " << broker_.host << ":" << broker_.port << " not reachable yet ("
            << mosquitto_strerror(rc) << "); trying again in " << firstConnectDelaySeconds_ << " s"
            << std::endl;
  QTimer::singleShot(static_cast<int>(firstConnectDelaySeconds_ * 1000), this,
                     &MqttClient::firstConnect);
  // The waits grow as 1, 2, 4, 8 and 16 s; the next doubling, 32, is held at 30.
  firstConnectDelaySeconds_ = std::min(2 * firstConnectDelaySeconds_, kReconnectMaxSeconds);
}

void MqttClient::connectedEvent(int result) {
  if (result != 0) {
    attemptFailed(std::string("refused the connection: ") + mosquitto_connack_string(result));
    return;
  }
  connected_ = true;
  // Once forgotten, the same reason is told again if it returns after this connection.
  saidFailure_.clear();
  ++connections_;
  std::cerr << "qlxd: connected to broker " << broker_.host << ":" << broker_.port << std::endl;
  publish(serviceTopic(broker_), kOnline);
  for (const auto& [topic, payload] : latest_) publish(topic, payload);
}

void MqttClient::disconnectedEvent(int result) {
  if (connected_ && result != 0) {
    std::cerr << "qlxd: lost broker " << broker_.host << ":" << broker_.port << "; reconnecting"
              << std::endl;
  } else if (!connected_ && result != 0) {
    // An attempt that ended before the broker accepted it.
    attemptFailed(std::string("cannot connect: ") + mosquitto_strerror(result));
  }
  // Cleared last, as the branches above tell a lost connection from a failed attempt by its old
  // value.
  connected_ = false;
}

// A TLS handshake that fails (a certificate not trusted, say) is told only here: the library
// tries again without a disconnection of its own.
void MqttClient::libraryError(const std::string& text) {
  if (!connected_) attemptFailed("cannot connect: " + text);
}

void MqttClient::attemptFailed(std::string reason) {
  // The library's texts end with a full stop; ours go on after them.
  while (!reason.empty() && reason.back() == '.') reason.pop_back();
  if (reason == saidFailure_) return;
  saidFailure_ = reason;
  std::cerr << "qlxd: broker " << broker_.host << ":" << broker_.port << " " << reason
            << "; trying again" << std::endl;
}

void MqttClient::publish(const std::string& topic, const std::string& payload) {
  int mid = 0;
  const int rc = mosquitto_publish(mosq_, &mid, topic.c_str(), static_cast<int>(payload.size()),
                                   payload.data(), kQos, true);
  // A message the library did not accept would never be acknowledged, and its id would hold
  // finish() until the bound.
  if (rc == MOSQ_ERR_SUCCESS) unacknowledged_.insert(mid);
}

void MqttClient::retain(const std::string& topic, const std::string& payload) {
  if (payload.empty()) {
    latest_.erase(topic);
  } else {
    latest_[topic] = payload;
  }
  // The store is already up to date here, so a value set while the broker is away goes out with
  // connectedEvent().
  if (connected_) publish(topic, payload);
}

void MqttClient::finish(const std::vector<Retained>& last, int boundMs) {
  if (mosq_ == nullptr || !loopRunning_) return;
  if (connected_) {
    unacknowledged_.clear();
    for (const Retained& m : last) publish(m.topic, m.payload);
    publish(serviceTopic(broker_), kOffline);
    // The broker's acknowledgements arrive through the event loop.
    const QDeadlineTimer deadline(boundMs);
    // The wait ends with the last acknowledgement, a lost connection or the deadline. Each turn
    // runs a nested event loop for about 10 ms, so other queued events are handled here too.
    while (!unacknowledged_.empty() && connected_ && !deadline.hasExpired()) {
      QEventLoop loop;
      QTimer::singleShot(10, &loop, &QEventLoop::quit);
      loop.exec();
    }
  }
  // A proper disconnect makes the broker discard the will, which is why "offline" was published
  // explicitly above.
  mosquitto_disconnect(mosq_);
  mosquitto_loop_stop(mosq_, false);
  loopRunning_ = false;
  connected_ = false;
}

}  // namespace qlx
