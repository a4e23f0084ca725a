#include "link/FutComm.h"

#include "link/Delay.h"
#include "link/HexText.h"
#include "link/ReplyLength.h"
#include "platform/EventPump.h"
#include "platform/SerialLink.h"

namespace qlx {

std::optional<std::vector<std::uint8_t>> ChargerLink::requestBytes(std::string_view request) {
  // Halves round to the even neighbour: 13 digits give 6 bytes, 15 give 8.
  const std::size_t pairs = request.size() / 2;
  const bool halfLeft = request.size() % 2 == 1;
  const std::size_t count = halfLeft && pairs % 2 == 1 ? pairs + 1 : pairs;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view pair = request.substr(2 * i, 2);
    int value = 0;
    for (char c : pair) {
      const int digit = hexDigitValue(c);
      if (digit < 0) return std::nullopt;
      value = value * 16 + digit;
    }
    bytes.push_back(static_cast<std::uint8_t>(value));
  }
  return bytes;
}

std::string ChargerLink::FutComm(std::string_view request) {
  // Events run while an exchange waits, so a handler may try to start another one. Letting it
  // clear the buffers and write its own request would mix two replies on the wire; instead a
  // nested exchange fails at once with the empty text and leaves the line to the outer one.
  if (busy_) return {};
  busy_ = true;
  struct Release {
    bool& flag;
    ~Release() { flag = false; }
  } release{busy_};

  serial_.clearReceive();
  serial_.clearSend();
  const auto answered = [this](std::string text) {
    if (answerObserver_) answerObserver_(!text.empty());
    return text;
  };
  if (!serial_.isOpen() && !serial_.open().ok()) return answered({});
  const auto bytes = requestBytes(request);
  if (!bytes || !serial_.write(*bytes)) return answered({});

  const double started = pump_.now();
  // Fast exchanges take the bytes off the line as they come, to see whether the reply is
  // complete; they count as waiting bytes for the quiet polls all the same.
  std::vector<std::uint8_t> reply;
  int idle = 1;
  int highWater = 0;
  for (;;) {
    const int waiting = static_cast<int>(reply.size()) + serial_.waitingBytes();
    if (waiting > highWater) {
      highWater = waiting;
      if (fastExchanges_) {
        const auto more = serial_.readAll();
        reply.insert(reply.end(), more.begin(), more.end());
        if (isCompleteReply(*bytes, reply)) break;
      }
    } else {
      ++idle;
    }
    if (idle > kIdleLimitPolls) break;
    if (static_cast<std::size_t>(highWater) >= kMaxReplyBytes ||
        pump_.now() - started >= kMaxExchangeSeconds) {
      break;
    }
    Delay(pump_, kPollIntervalSeconds);
  }

  const auto rest = serial_.readAll();
  reply.insert(reply.end(), rest.begin(), rest.end());
  if (reply.size() > kMaxReplyBytes) reply.resize(kMaxReplyBytes);
  std::string text;
  text.reserve(reply.size() * 2);
  for (auto b : reply) {
    appendHexByte(text, b);
    pump_.processEvents();
  }
  return answered(std::move(text));
}

}  // namespace qlx
