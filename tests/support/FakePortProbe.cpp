/*
 * Plays several ports of a scripted line at once. Opening gives a port a new session, a write
 * schedules the peer's reply on the virtual clock, and the bytes land in that port's buffer when
 * the pump reaches their time. Reads empty the buffer, and a reply that belongs to an ended
 * session is dropped.
 */
#include "tests/support/FakePortProbe.h"

namespace qlx::test {

std::vector<OpenResult> FakePortProbe::open(const std::vector<int>& ports) {
  closeAll();
  std::vector<OpenResult> results;
  for (const int n : ports) {
    const auto [error, peer] = ports_.peerOf(n);
    const std::string device = ports_.deviceOf(n);
    // closeAll() ran first, so a line found open here means the port is listed twice in this call,
    // and the second entry gets Busy.
    if (error != OpenError::None || lines_[n].open) {
      results.push_back({error == OpenError::None ? OpenError::Busy : error, device, "refused"});
      continue;
    }
    lines_[n] = Line{++sessions_, true, {}};
    opened_.push_back(n);
    results.push_back({OpenError::None, device, {}});
  }
  return results;
}

bool FakePortProbe::write(int port, const Bytes& bytes) {
  const auto it = lines_.find(port);
  if (it == lines_.end() || !it->second.open) return false;
  writes_.push_back({port, pump_.now(), bytes});
  const Responder peer = ports_.peerOf(port).second;
  if (!peer) return true;
  double when = pump_.now();
  const int session = it->second.session;
  for (auto& chunk : peer(bytes)) {
    // Delays add up: after a write at 2.0, chunks with delays 0.005 and 0.001 arrive at 2.005 and
    // 2.006.
    when += chunk.delay;
    pump_.at(when, [this, port, session, data = std::move(chunk.bytes)] {
      Line& line = lines_[port];
      if (line.session == session)
        line.receive.insert(line.receive.end(), data.begin(), data.end());
    });
  }
  return true;
}

int FakePortProbe::waitingBytes(int port) {
  const auto it = lines_.find(port);
  return it == lines_.end() ? 0 : static_cast<int>(it->second.receive.size());
}

Bytes FakePortProbe::readAll(int port) {
  const auto it = lines_.find(port);
  if (it == lines_.end()) return {};
  Bytes out;
  out.swap(it->second.receive);
  return out;
}

void FakePortProbe::close(int port) {
  const auto it = lines_.find(port);
  if (it == lines_.end() || !it->second.open) return;
  // The fresh Line drops unread bytes, and its new session number cuts off replies still
  // scheduled.
  it->second = Line{++sessions_, false, {}};
}

void FakePortProbe::closeAll() {
  for (auto& [port, line] : lines_) {
    if (line.open) line = Line{++sessions_, false, {}};
  }
}

std::set<int> FakePortProbe::openPorts() const {
  std::set<int> open;
  for (const auto& [port, line] : lines_) {
    if (line.open) open.insert(port);
  }
  return open;
}

}  // namespace qlx::test
