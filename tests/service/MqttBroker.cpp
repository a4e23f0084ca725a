/*
 * Runs a real mosquitto process for tests out of a temporary folder. A constructor picks the ports
 * and writes the configuration, and with a secured listener also the certificates and the password
 * file; nothing runs until start(), which launches the broker and polls its listeners. The folder
 * and ports last as long as the object, so start() after stop() or kill() brings the broker back
 * at the same address with the same settings.
 */
#include "tests/service/MqttBroker.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QStringList>

namespace qlx::test {

namespace {

constexpr const char* kMosquitto = "/usr/sbin/mosquitto";
constexpr const char* kOpenssl = "/usr/bin/openssl";
constexpr const char* kMosquittoPasswd = "/usr/bin/mosquitto_passwd";

// Port and address go in network byte order. Port 0 asks bind() for a port of the system's
// choosing.
sockaddr_in loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// A port nobody listens on now: the system's choice for a socket bound to port 0.
int freePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = loopback(0);
  socklen_t length = sizeof address;
  int port = 0;
  // bind() leaves the local variable at port 0, so getsockname() must read back the number chosen.
  // If either call fails, the result stays 0.
  if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(s);
  return port;
}

// Only a TCP connect, closed at once without any MQTT or TLS exchange, so the same probe suits
// both listeners.
bool accepts(int port) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  const sockaddr_in address = loopback(port);
  const bool ok = ::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(s);
  return ok;
}

// True only for a normal exit with code 0 within 30 seconds; a program that can't be started
// counts as failed too. Relative file names in the arguments resolve inside the folder.
bool run(const char* program, const QStringList& arguments, const QString& folder) {
  QProcess p;
  p.setWorkingDirectory(folder);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QString::fromLatin1(program), arguments);
  return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Run by root, mosquitto would read its files as the user "mosquitto", who may not enter the
// test's folder: it stays the user who runs the test.
QString sameUser() {
  // A user id without an account entry gives no "user" line at all.
  const passwd* account = ::getpwuid(::getuid());
  return account == nullptr
             ? QString()
             : QStringLiteral("user %1\n").arg(QString::fromLocal8Bit(account->pw_name));
}

// With per_listener_settings on, the access and TLS lines that follow belong to this listener
// until the next such line, so their order in the file matters.
QString listener(int port) {
  return QStringLiteral("listener %1 127.0.0.1\n").arg(port);
}

}  // namespace

MqttBroker::MqttBroker() : port_(freePort()) {
  writeConfig((listener(port_) + QStringLiteral("allow_anonymous true\npersistence false\n"))
                  .toStdString());
  process_.setProcessChannelMode(QProcess::MergedChannels);
}

MqttBroker::MqttBroker(const Secured& secured) : port_(freePort()) {
  // The first port is not held open, so the system may offer it again: if both draws give 40001,
  // another is drawn.
  do {
    securedPort_ = freePort();
  } while (securedPort_ == port_);
  // If a step fails, ready_ becomes false and start() refuses to launch the broker.
  ready_ = makeCertificates() && makePasswordFile(secured);
  const QString folder = folder_.path() + QLatin1Char('/');
  // The global lines come before the first listener. per_listener_settings lets one listener admit
  // anonymous clients while the other demands a password. The arg() call binds to the last literal
  // only and fills all four %1 with the folder, which already ends in a slash.
  writeConfig((sameUser() + QStringLiteral("per_listener_settings true\npersistence false\n") +
               listener(port_) + QStringLiteral("allow_anonymous true\n") + listener(securedPort_) +
               QStringLiteral("allow_anonymous false\npassword_file %1passwords\n"
                              "cafile %1ca.pem\ncertfile %1server.pem\nkeyfile %1server.key\n")
                   .arg(folder))
                  .toStdString());
  process_.setProcessChannelMode(QProcess::MergedChannels);
}

void MqttBroker::writeConfig(const std::string& text) {
  QFile config(folder_.filePath(QStringLiteral("mosquitto.conf")));
  if (config.open(QIODevice::WriteOnly)) config.write(QByteArray::fromStdString(text));
}

// Two certificate authorities, the first of which signs the listener's certificate for the
// address the service connects to.
bool MqttBroker::makeCertificates() {
  const QString folder = folder_.path();
  // Makes a self-signed certificate and its key, name.pem and name.key. -nodes leaves the key
  // without a passphrase, so nothing waits for input.
  const auto authority = [&](const QString& name) {
    return run(kOpenssl,
               {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                QStringLiteral("-keyout"), name + QStringLiteral(".key"), QStringLiteral("-out"),
                name + QStringLiteral(".pem"), QStringLiteral("-days"), QStringLiteral("2"),
                QStringLiteral("-subj"), QStringLiteral("/CN=") + name},
               folder);
  };
  // Must exist before the signing step reads it. Clients that check the host match an IP address
  // against subjectAltName.
  writeFile("server.ext", "subjectAltName=IP:127.0.0.1\n");
  // The order counts: signing needs ca.pem, ca.key and server.csr from the earlier steps, and the
  // chain stops at the first failure.
  return authority(QStringLiteral("ca")) && authority(QStringLiteral("other-ca")) &&
         run(kOpenssl,
             {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("ec"),
              QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
              QStringLiteral("-nodes"), QStringLiteral("-keyout"), QStringLiteral("server.key"),
              QStringLiteral("-out"), QStringLiteral("server.csr"), QStringLiteral("-subj"),
              QStringLiteral("/CN=127.0.0.1")},
             folder) &&
         run(kOpenssl,
             {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
              QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
              QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"),
              QStringLiteral("-out"), QStringLiteral("server.pem"), QStringLiteral("-days"),
              QStringLiteral("2"), QStringLiteral("-extfile"), QStringLiteral("server.ext")},
             folder);
}

bool MqttBroker::makePasswordFile(const Secured& secured) {
  // -c creates the file anew and -b takes the password from the arguments instead of prompting.
  // The name must match password_file in the configuration.
  return run(kMosquittoPasswd,
             {QStringLiteral("-c"), QStringLiteral("-b"), QStringLiteral("passwords"),
              QString::fromStdString(secured.user), QString::fromStdString(secured.password)},
             folder_.path());
}

MqttBroker::~MqttBroker() {
  // Gives the broker a chance to end on SIGTERM before the QProcess destructor would kill it, and
  // while its folder still exists.
  stop();
}

bool MqttBroker::start() {
  if (!ready_) return false;
  process_.start(QString::fromLatin1(kMosquitto),
                 {QStringLiteral("-c"), folder_.filePath(QStringLiteral("mosquitto.conf"))});
  if (!process_.waitForStarted(10000)) return false;
  // Ready once it accepts a connection; a broker that ended (port taken) is not.
  const QDeadlineTimer deadline(10000);
  while (!deadline.hasExpired() && process_.state() == QProcess::Running) {
    // securedPort_ is 0 when there is no secured listener; otherwise both ports must answer.
    if (accepts(port_) && (securedPort_ == 0 || accepts(securedPort_))) return true;
    // Serves as the 20 ms pause between probes, and lets QProcess notice an exit without an event
    // loop, so state() in the loop condition is current.
    process_.waitForFinished(20);
  }
  return false;
}

void MqttBroker::stop() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.terminate();
  // A broker still running after ten seconds is killed, so a stuck one can't hold up the tests for
  // long.
  if (!process_.waitForFinished(10000)) kill();
}

void MqttBroker::kill() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.kill();
  // Waiting lets state() become NotRunning, which a later start() needs.
  process_.waitForFinished(10000);
}

std::string MqttBroker::url() const {
  return "mqtt://127.0.0.1:" + std::to_string(port_);
}

std::string MqttBroker::securedUrl() const {
  // Meaningful only after the constructor that takes Secured; otherwise the port is 0.
  return "mqtts://127.0.0.1:" + std::to_string(securedPort_);
}

std::string MqttBroker::caFile() const {
  return folder_.filePath(QStringLiteral("ca.pem")).toStdString();
}

std::string MqttBroker::otherCaFile() const {
  return folder_.filePath(QStringLiteral("other-ca.pem")).toStdString();
}

std::string MqttBroker::writeFile(const std::string& name, const std::string& text) const {
  const QString path = folder_.filePath(QString::fromStdString(name));
  // WriteOnly truncates, so writing the same name again replaces the earlier text.
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(QByteArray::fromStdString(text));
  return path.toStdString();
}

std::string MqttBroker::log() {
  // Includes standard error, as the channels are merged. Reading consumes the output: a second
  // call gives only what came since the first.
  return process_.readAll().toStdString();
}

}  // namespace qlx::test
