/*
 * Runs a private mosquitto for the tests. The constructor picks the port and writes the
 * configuration once, so each start() after a stop() or kill() comes back at the same address and
 * clients can reconnect to it. Readiness is found by probing that port while the process is
 * watched.
 */
#include "tests/service/MqttBroker.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>

namespace qlx::test {

namespace {

constexpr const char* kMosquitto = "/usr/sbin/mosquitto";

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
  // The port stays 0 when either call fails; getsockname() reads back what the kernel chose in
  // bind().
  if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(s);
  return port;
}

// A bare TCP connect shows that a listener is there; no MQTT is spoken on it.
bool accepts(int port) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  const sockaddr_in address = loopback(port);
  const bool ok = ::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(s);
  return ok;
}

}  // namespace

MqttBroker::MqttBroker() : port_(freePort()) {
  QFile config(folder_.filePath(QStringLiteral("mosquitto.conf")));
  if (config.open(QIODevice::WriteOnly)) {
    config.write(QStringLiteral("listener %1 127.0.0.1\nallow_anonymous true\npersistence false\n")
                     .arg(port_)
                     .toUtf8());
  }
  process_.setProcessChannelMode(QProcess::MergedChannels);
}

MqttBroker::~MqttBroker() {
  stop();
}

bool MqttBroker::start() {
  process_.start(QString::fromLatin1(kMosquitto),
                 {QStringLiteral("-c"), folder_.filePath(QStringLiteral("mosquitto.conf"))});
  if (!process_.waitForStarted(10000)) return false;
  // Ready once it accepts a connection; a broker that ended (port taken) is not.
  const QDeadlineTimer deadline(10000);
  while (!deadline.hasExpired() && process_.state() == QProcess::Running) {
    if (accepts(port_)) return true;
    // This is the pause between two probes, and it also lets QProcess notice an exit without an
    // event loop, so a broker that ended leaves the loop early.
    process_.waitForFinished(20);
  }
  return false;
}

void MqttBroker::stop() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.terminate();
  // A broker that has not ended 10 seconds after SIGTERM gets SIGKILL.
  if (!process_.waitForFinished(10000)) kill();
}

void MqttBroker::kill() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.kill();
  process_.waitForFinished(10000);
}

std::string MqttBroker::url() const {
  return "mqtt://127.0.0.1:" + std::to_string(port_);
}

std::string MqttBroker::log() {
  // Reading empties the buffer, so a second call returns only what was written since the first.
  return process_.readAll().toStdString();
}

}  // namespace qlx::test
