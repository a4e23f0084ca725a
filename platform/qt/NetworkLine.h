#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/NetworkAddress.h"
#include "platform/SerialLink.h"

namespace qlx {

class TelnetComPort;

/// One network port of a serial device server over QTcpSocket: raw bytes, or telnet with the
/// COM-port option, which sets the far line to 9600 8N1 before the line counts as open.
/// Connecting has its own bound and names its reason; waits let the event loop run. Needs a
/// QCoreApplication.
class NetworkLine {
 public:
  /// The bound of one connect, the name lookup and the line settings included.
  static constexpr int kConnectMilliseconds = 2000;

  explicit NetworkLine(NetworkAddress address);
  ~NetworkLine();
  NetworkLine(const NetworkLine&) = delete;
  NetworkLine& operator=(const NetworkLine&) = delete;

  const NetworkAddress& address() const { return address_; }

  /// Starts connecting and returns at once; the attempt settles within the bound.
  void beginOpen();
  /// True once the attempt begun last has succeeded or failed (or none was begun).
  bool settled() const { return phase_ != Phase::Connecting && phase_ != Phase::Negotiating; }
  /// The outcome of the attempt; a failure names the address and why.
  const OpenResult& result() const { return result_; }
  /// Connects and waits for the outcome, letting events run.
  OpenResult open();
  /// Lets events run until every line has settled; each is bounded by its own connect bound.
  static void waitUntilSettled(const std::vector<NetworkLine*>& lines);

  /// Closes the connection (an attempt under way fails); harmless when closed.
  void close();
  /// True after a successful open until close or until the connection is lost.
  bool isOpen() const { return phase_ == Phase::Open; }
  /// Discards the bytes received and not yet read.
  void clearReceive();
  /// Queues the bytes (escaped for telnet); false when not open.
  bool write(const std::vector<std::uint8_t>& bytes);
  /// The charger's bytes received and not yet read.
  int waitingBytes();
  /// The charger's bytes in arrival order, removed.
  std::vector<std::uint8_t> readAll();
  /// Why the open line was lost, or why the last attempt failed; empty while it works.
  std::string trouble() const;

 private:
  enum class Phase { Closed, Connecting, Negotiating, Open, Failed, Lost };

  void connected();
  void takeIn();
  void socketError(QAbstractSocket::SocketError error);
  void fail(OpenError error, const std::string& why);
  std::string closedByServer() const;
  void flushTelnet();

  NetworkAddress address_;
  QTcpSocket socket_;
  QTimer deadline_;
  QTimer settle_;
  QElapsedTimer connectClock_;
  std::unique_ptr<TelnetComPort> telnet_;
  Phase phase_ = Phase::Closed;
  OpenResult result_;
  std::string lost_;
  QByteArray received_;
  // What a server said before we asked anything: a server that takes one client at a time
  // says so to the second in text, then closes.
  QByteArray unasked_;
  bool asked_ = false;
  // A server that takes one client at a time refuses while it still lets the last one go; the
  // connect is tried again within its bound, and "in use" is the reason only if it stays so.
  std::string inUse_;
  QTimer retry_;
};

}  // namespace qlx
