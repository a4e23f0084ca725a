/*
 * Plays a serial line in memory: a write is recorded and handed to the selected port's responder,
 * whose answer goes onto the virtual clock as timed events. Those events fill one receive buffer,
 * which readAll drains, so nothing arrives until the pump runs. A session number ties each answer
 * to the opening it was asked in.
 */
#include "tests/support/FakeSerialLink.h"

#include "link/HexText.h"

namespace qlx::test {

Bytes fromHex(const std::string& hex) {
  return parseHexText(hex).value_or(Bytes{});
}

Bytes blockOfTen() {
  Bytes frame{0x85, 0x7B, 0x88, 0x0A};
  for (int i = 0; i < 120; ++i) frame.push_back(static_cast<std::uint8_t>(0x20 + i % 9));
  frame.push_back(0x5A);
  frame.push_back(0x0D);
  return frame;
}

Responder replyTable(std::map<std::string, std::string> table) {
  return [table = std::move(table)](const Bytes& request) -> std::vector<Chunk> {
    // Table keys must be spelled as toHexText spells the request. An unlisted request, or one with
    // an empty reply, gets no chunk: the peer stays silent.
    const auto it = table.find(toHexText(request));
    if (it == table.end() || it->second.empty()) return {};
    return {Chunk{0.005, fromHex(it->second)}};
  };
}

std::vector<Chunk> atLineSpeed(const Bytes& bytes, double turnaround) {
  std::vector<Chunk> chunks;
  chunks.reserve(bytes.size());
  for (const auto b : bytes) chunks.push_back({chunks.empty() ? turnaround : kByteSeconds, {b}});
  return chunks;
}

double lastByteSeconds(const Bytes& bytes, double turnaround) {
  // Three bytes with a turnaround of 0.005 take 0.005 + 2 * 10/9600, about 0.00708 s. Without the
  // empty case, size() - 1 would wrap round.
  return bytes.empty() ? 0.0 : turnaround + static_cast<double>(bytes.size() - 1) * kByteSeconds;
}

void FakeSerialLink::addPort(int n, Responder responder, OpenError error) {
  ports_[n] = Port{std::move(responder), error};
}

std::pair<OpenError, Responder> FakeSerialLink::peerOf(int n) const {
  const auto it = ports_.find(n);
  if (it == ports_.end()) return {OpenError::Missing, {}};
  return {it->second.error, it->second.responder};
}

std::string FakeSerialLink::deviceOf(int n) const {
  return ports_.contains(n) ? "/dev/fake" + std::to_string(n) : std::string{};
}

PortDescription FakeSerialLink::describe(int n) const {
  PortDescription d = descriptions_.contains(n) ? descriptions_.at(n) : PortDescription{};
  // Set last, so a device given to describePort never shows.
  d.device = deviceOf(n);
  return d;
}

OpenResult FakeSerialLink::open() {
  const auto it = ports_.find(port_);
  if (it == ports_.end()) return {OpenError::Missing, {}, "no such port"};
  if (open_) return {OpenError::Busy, deviceOf(port_), "already open"};
  if (it->second.error != OpenError::None) return {it->second.error, deviceOf(port_), "refused"};
  open_ = true;
  ++session_;
  ++opens_;
  return {OpenError::None, deviceOf(port_), {}};
}

void FakeSerialLink::close() {
  if (!open_) return;
  open_ = false;
  // Replies still on the clock carry the old number and are dropped when they fall due.
  ++session_;
  receive_.clear();
}

bool FakeSerialLink::write(const Bytes& bytes) {
  if (!open_) return false;
  writes_.emplace_back(port_, bytes);
  const auto& responder = ports_[port_].responder;
  if (!responder) return true;
  double when = pump_.now();
  const int session = session_;
  for (auto& chunk : responder(bytes)) {
    // Delays add up: written at 2.0, chunks of 0.005 and 0.001 arrive at 2.005 and 2.006.
    when += chunk.delay;
    pump_.at(when, [this, session, data = std::move(chunk.bytes)] {
      if (session == session_) receive_.insert(receive_.end(), data.begin(), data.end());
    });
  }
  return true;
}

void FakeSerialLink::waitForArrival(EventPump& pump, double until) {
  if (!receive_.empty()) return;
  // An event that closes the line ends the wait too, instead of letting it run on to the time
  // limit.
  pump.waitFor(until, [this] { return !receive_.empty() || !open_; });
}

Bytes FakeSerialLink::readAll() {
  Bytes out;
  out.swap(receive_);
  return out;
}

}  // namespace qlx::test
