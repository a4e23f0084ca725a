// Any bytes from a network server, in pieces of any size, into the telnet client with the
// COM-port option: never a fault, never more data out than bytes in, a refusal always with
// its reason.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/qt/TelnetComPort.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  qlx::TelnetComPort port;
  port.start();
  port.takeOutgoing();
  // The first byte is the size of the pieces the server forwards.
  const std::size_t piece = 1 + data[0] % 64;
  std::size_t in = 0;
  std::size_t out = 0;
  for (std::size_t at = 1; at < size; at += piece) {
    const std::size_t n = std::min(piece, size - at);
    in += n;
    out += port.receive(data + at, n).size();
    if (out > in) __builtin_trap();
    port.takeOutgoing();
  }
  using State = qlx::TelnetComPort::State;
  if ((port.state() == State::Refused) == port.refusal().empty()) __builtin_trap();
  // The charger's 0xFF goes out doubled, whatever the server said before.
  port.send({0x85, 0xFF, 0x0D});
  const std::vector<std::uint8_t> sent = port.takeOutgoing();
  static const std::uint8_t kEscaped[] = {0x85, 0xFF, 0xFF, 0x0D};
  if (std::search(sent.begin(), sent.end(), std::begin(kEscaped), std::end(kEscaped)) ==
      sent.end()) {
    __builtin_trap();
  }
  return 0;
}
