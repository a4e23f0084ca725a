#pragma once

#include <QProcess>
#include <QTemporaryDir>
#include <string>

namespace qlx::test {

/// Debian's mosquitto on a free loopback port, with a configuration of its own: anonymous,
/// nothing kept on disk, so a restart forgets every retained message.
class MqttBroker {
 public:
  /// A second listener of the same broker, as a site's broker is set up: TLS with a
  /// certificate for 127.0.0.1 signed by a certificate authority of the test's own, and only
  /// the one user with its password. The anonymous listener stays for the watchers.
  struct Secured {
    std::string user;
    std::string password;
  };

  MqttBroker();
  /// A broker with the secured listener too; false from start() when its certificates could
  /// not be made.
  explicit MqttBroker(const Secured& secured);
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
  /// "mqtts://127.0.0.1:PORT" of the secured listener.
  std::string securedUrl() const;
  /// The certificate authority that signed the secured listener's certificate.
  std::string caFile() const;
  /// A certificate authority of its own that signed nothing of this broker's.
  std::string otherCaFile() const;
  /// A file in the broker's folder with this text: a password file, say.
  std::string writeFile(const std::string& name, const std::string& text) const;
  /// What it wrote, for a failure's message.
  std::string log();

 private:
  void writeConfig(const std::string& text);
  bool makeCertificates();
  bool makePasswordFile(const Secured& secured);

  QTemporaryDir folder_;
  QProcess process_;
  int port_ = 0;
  int securedPort_ = 0;
  bool ready_ = true;
};

}  // namespace qlx::test
