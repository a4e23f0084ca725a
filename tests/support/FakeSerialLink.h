#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/SerialLink.h"
#include "tests/support/VirtualPump.h"

namespace qlx::test {

using Bytes = std::vector<std::uint8_t>;

/// Bytes a peer sends back, the given seconds after the previous chunk (or after the request).
struct Chunk {
  double delay = 0.005;
  Bytes bytes;
};

/// What a peer answers to one request.
using Responder = std::function<std::vector<Chunk>(const Bytes& request)>;

/// Bytes of a hexadecimal text (for tables of cases).
Bytes fromHex(const std::string& hex);
/// 85 7B 88 0A, ten records of 12 bytes, checksum, 0D: a reply to a block request of ten
/// places, with the same filler records every time.
Bytes blockOfTen();
/// A responder that answers each request text in the table with its reply text at once.
Responder replyTable(std::map<std::string, std::string> table);
/// Seconds one byte takes on a 9600 baud 8N1 line (start, 8 data and stop bit).
inline constexpr double kByteSeconds = 10.0 / 9600.0;
/// The bytes as a 9600 baud line brings them: the first `turnaround` seconds after the
/// request, each further one a byte time after the one before.
std::vector<Chunk> atLineSpeed(const Bytes& bytes, double turnaround = 0.005);
/// When the last of `bytes` arrives after the request, paced as atLineSpeed paces them.
double lastByteSeconds(const Bytes& bytes, double turnaround = 0.005);

/// A scripted serial line on the virtual clock: a set of ports, each with a peer.
class FakeSerialLink : public SerialLink {
 public:
  explicit FakeSerialLink(VirtualPump& pump) : pump_(pump) {}

  /// Makes port n openable (or failing with the given error) with this peer.
  void addPort(int n, Responder responder = {}, OpenError error = OpenError::None);
  /// What describe(n) tells of port n, besides its device.
  void describePort(int n, PortDescription description) {
    descriptions_[n] = std::move(description);
  }
  /// What lineTrouble() tells (empty by default).
  void setTrouble(std::string trouble) { trouble_ = std::move(trouble); }
  /// Makes port n a line of the given kind (Local by default).
  void setKind(int n, LineKind kind) { kinds_[n] = kind; }
  /// How often the ports were read again.
  int refreshes() const { return refreshes_; }
  /// Every write so far, with the port it went to.
  const std::vector<std::pair<int, Bytes>>& writes() const { return writes_; }
  /// Number of successful opens.
  int opens() const { return opens_; }
  /// The peer of port n, and the error an open of it gives (Missing when there is no port n);
  /// the peer is empty for a silent port.
  std::pair<OpenError, Responder> peerOf(int n) const;

  void selectPort(int n) override { port_ = n; }
  int selectedPort() const override { return port_; }
  std::string deviceOf(int n) const override;
  PortDescription describe(int n) const override;
  LineKind kindOf(int n) const override {
    const auto it = kinds_.find(n);
    return it == kinds_.end() ? LineKind::Local : it->second;
  }
  std::string lineTrouble() const override { return trouble_; }
  void refreshPorts() override { ++refreshes_; }
  void applySettings() override { ++settingsApplied_; }
  OpenResult open() override;
  void close() override;
  bool isOpen() const override { return open_; }
  void clearReceive() override { receive_.clear(); }
  void clearSend() override {}
  bool write(const Bytes& bytes) override;
  int waitingBytes() override { return static_cast<int>(receive_.size()); }
  Bytes readAll() override;

  /// Makes the line tell of arriving bytes (waitForArrival), as a local device does; off by
  /// default, so that exchanges poll as the rule says.
  void setTellsArrivals(bool on) { tellsArrivals_ = on; }
  bool tellsArrivals() const override { return tellsArrivals_ && open_; }
  void waitForArrival(EventPump& pump, double until) override;

  int settingsApplied() const { return settingsApplied_; }

 private:
  std::map<int, LineKind> kinds_;
  std::string trouble_;
  struct Port {
    Responder responder;
    OpenError error = OpenError::None;
  };

  VirtualPump& pump_;
  std::map<int, Port> ports_;
  int port_ = 0;
  bool open_ = false;
  bool tellsArrivals_ = false;
  int session_ = 0;  // bumps at every open and close, so bytes of an earlier session are lost
  int opens_ = 0;
  int settingsApplied_ = 0;
  int refreshes_ = 0;
  std::map<int, PortDescription> descriptions_;
  Bytes receive_;
  std::vector<std::pair<int, Bytes>> writes_;
};

}  // namespace qlx::test
