/*
 * Writes a ser2net configuration for one device into a temporary folder, starts the program with
 * it and waits for the raw and RFC 2217 ports to listen. The constructor does all of this and
 * returns early when a step fails, leaving running_ false, so callers check running() before they
 * use an address. Ports are chosen before the start, since both the configuration and the
 * addresses are built from them.
 */
#include "tests/e2e/DeviceServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace qlx {

namespace {

// Milliseconds, applied separately to the start, to each port waited for and to each wait for the
// end.
constexpr int kStartBoundMs = 10000;

}  // namespace

std::string DeviceServer::program() {
  QString found = QStandardPaths::findExecutable(QStringLiteral("ser2net"));
  // The sbin folders are often not on an ordinary user's PATH, so they are searched in a second
  // step.
  if (found.isEmpty()) {
    found = QStandardPaths::findExecutable(QStringLiteral("ser2net"),
                                           {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
  }
  return found.toStdString();
}

std::uint16_t freeLoopbackPort() {
  // Listening on port 0 lets the system choose. The socket closes on return, which frees the port
  // for the caller's server; 0 means none was found.
  QTcpServer server;
  if (!server.listen(QHostAddress::LocalHost, 0)) return 0;
  return server.serverPort();
}

bool listensWithin(std::uint16_t port, int boundMs) {
  // Read off the kernel's socket table: a probe connection would have the server open the
  // device for it, and a test's own connection right after could find the device still
  // taken by the probe's, which the server closes at once.
  char wanted[16];
  // The table shows ports as four upper-case hex digits after a colon: port 2000 is looked for as
  // ":07D0".
  std::snprintf(wanted, sizeof wanted, ":%04X", static_cast<unsigned>(port));
  constexpr const char* kListen = "0A";
  QDeadlineTimer deadline(boundMs);
  // With a bound of 0 the loop is never entered and the answer is false.
  while (!deadline.hasExpired()) {
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (table.open(QIODevice::ReadOnly)) {
      for (const QByteArray& line : table.readAll().split('\n')) {
        // simplified() collapses the column padding, so field 1 is the local address with its port
        // and field 3 the socket state. Without it the padding would shift the indexes.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 3 && fields[1].endsWith(wanted) && fields[3] == kListen) return true;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

DeviceServer::DeviceServer(const std::string& device, std::uint16_t rawPort,
                           std::uint16_t rfc2217Port) {
  const std::string ser2net = program();
  if (ser2net.empty() || !folder_.isValid()) return;
  std::vector<std::uint16_t> ports;
  // Each port is free again once freeLoopbackPort returns, so the system may hand out the same one
  // twice; duplicates and failures are drawn again.
  while (ports.size() < 4) {
    const std::uint16_t port = freeLoopbackPort();
    if (port != 0 && std::find(ports.begin(), ports.end(), port) == ports.end()) {
      ports.push_back(port);
    }
  }
  rawPort_ = rawPort != 0 ? rawPort : ports[0];
  rfc2217Port_ = rfc2217Port != 0 ? rfc2217Port : ports[1];
  ipv6Port_ = ports[2];
  telnetPort_ = ports[3];
  const QString config = folder_.filePath(QStringLiteral("ser2net.yaml"));
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly)) return;
  const std::string connector = "  connector: serialdev," + device + ",9600n81,local\n";
  const auto connection = [&](const char* name, const std::string& accepter) {
    // One YAML entry per accepter, such as "connection: &raw" with its accepter and connector
    // indented below. All four share the connector and thus the one device.
    return std::string("connection: &") + name + "\n  accepter: " + accepter + "\n" + connector;
  };
  const std::string text =
      connection("raw", "tcp,127.0.0.1," + std::to_string(rawPort_)) +
      connection("rfc2217", "telnet(rfc2217),tcp,127.0.0.1," + std::to_string(rfc2217Port_)) +
      connection("ipv6", "tcp,::1," + std::to_string(ipv6Port_)) +
      connection("telnet", "telnet,tcp,127.0.0.1," + std::to_string(telnetPort_));
  file.write(text.data(), static_cast<qint64>(text.size()));
  // Closing flushes the text to disk before ser2net is started to read it.
  file.close();
  process_.setProcessChannelMode(QProcess::MergedChannels);
  // -n: in the foreground, so the test owns it; -u: no UUCP lock, the device is the test's.
  process_.start(QString::fromStdString(ser2net),
                 {QStringLiteral("-n"), QStringLiteral("-u"), QStringLiteral("-c"), config,
                  QStringLiteral("-P"), folder_.filePath(QStringLiteral("ser2net.pid"))});
  if (!process_.waitForStarted(kStartBoundMs)) return;
  // A started process need not listen yet, hence the wait. The second port is waited for only if
  // the first came up; the IPv6 port could not be found this way, as the table lists IPv4 sockets.
  running_ = listensWithin(rawPort_, kStartBoundMs) && listensWithin(rfc2217Port_, kStartBoundMs);
}

DeviceServer::~DeviceServer() {
  stop();
}

void DeviceServer::stop() {
  // Makes a repeated call harmless, including the destructor's after an explicit stop or a
  // constructor that returned early.
  if (process_.state() == QProcess::NotRunning) return;
  process_.terminate();
  if (!process_.waitForFinished(kStartBoundMs)) {
    process_.kill();
    // Waits again after the kill, so that the process is normally gone, and its ports closed, when
    // stop() returns.
    process_.waitForFinished(kStartBoundMs);
  }
  running_ = false;
}

std::string DeviceServer::rawAddress() const {
  return "tcp://127.0.0.1:" + std::to_string(rawPort_);
}

std::string DeviceServer::rfc2217Address() const {
  return "rfc2217://127.0.0.1:" + std::to_string(rfc2217Port_);
}

std::string DeviceServer::ipv6Address() const {
  return "tcp://[::1]:" + std::to_string(ipv6Port_);
}

std::string DeviceServer::plainTelnetAddress() const {
  // The scheme asks for RFC 2217, while the accepter behind this port is configured as plain
  // telnet.
  return "rfc2217://127.0.0.1:" + std::to_string(telnetPort_);
}

std::string DeviceServer::log() {
  // Reading empties the buffer, so a second call returns only newer output. Standard error is
  // included because the channels are merged.
  return process_.readAll().toStdString();
}

}  // namespace qlx
