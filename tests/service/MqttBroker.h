#pragma once

#include <QProcess>
#include <QTemporaryDir>
#include <string>

namespace qlx::test {

/// Debian's mosquitto on a free loopback port, with a configuration of its own: anonymous,
/// nothing kept on disk, so a restart forgets every retained message.
class MqttBroker {
 public:
  MqttBroker();
  ~MqttBroker();
  MqttBroker(const MqttBroker&) = delete;
  MqttBroker& operator=(const MqttBroker&) = delete;

  /// Starts it on its port and waits until it takes connections; false when it did not.
  bool start();
  /// Ends it (SIGTERM) and waits until it is gone.
  void stop();
  /// Ends it at once (SIGKILL), as a crash would.
  void kill();
  int port() const { return port_; }
  /// "mqtt://127.0.0.1:PORT".
  std::string url() const;
  /// What it wrote, for a failure's message.
  std::string log();

 private:
  QTemporaryDir folder_;
  QProcess process_;
  int port_ = 0;
};

}  // namespace qlx::test
