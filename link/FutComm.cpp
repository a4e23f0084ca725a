#include "link/FutComm.h"

#include <algorithm>

#include "link/Delay.h"
#include "link/HexText.h"
#include "link/ReplyWatch.h"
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

  // What is still on the line belongs to earlier exchanges: a late or repeated reply read as
  // this one's would be another request's data.
  if (serial_.isOpen())
    discardedBytes_ += static_cast<std::size_t>(std::max(0, serial_.waitingBytes()));
  serial_.clearReceive();
  serial_.clearSend();
  const auto answered = [this](std::string text) {
    if (answerObserver_) answerObserver_(!text.empty());
    return text;
  };
  if (!serial_.isOpen()) {
    if (!serial_.open().ok()) return answered({});
    checksumSeen_ = false;
    uncheckedNoted_ = false;
  }
  const auto bytes = requestBytes(request);
  if (!bytes || !serial_.write(*bytes)) return answered({});

  ReplyWatch watch(*bytes, fastExchanges_, pump_.now(), serial_.kind());
  const ReplyWatch::TakeBytes take = [this] { return serial_.readAll(); };
  for (;;) {
    const double polled = pump_.now();
    if (watch.poll(serial_.waitingBytes(), take, polled)) break;
    // Before the reply begins the next poll is as soon as the charger's turnaround.
    if (!watch.quietAfterBytes() || !serial_.tellsArrivals()) {
      Delay(pump_, kPollIntervalSeconds);
      continue;
    }
    // A line quiet after bytes is watched for its next byte instead of polled: the polls that
    // would have found nothing are counted all the same, and the next poll comes where it would
    // have.
    const double end = watch.quietEnd(polled);
    serial_.waitForArrival(pump_, end);
    const double next = watch.skipQuietPolls(polled, std::min(pump_.now(), end));
    while (pump_.now() < next) pump_.waitUntil(next);
  }
  const auto reply = watch.finish(take);
  std::string text;
  text.reserve(reply.size() * 2);
  // Pending window events run after each byte, so a long reply never holds the window up; with
  // nothing pending a pass costs next to nothing (the bench shows no difference in CPU).
  for (auto b : reply) {
    appendHexByte(text, b);
    pump_.processEvents();
  }
  return answered(std::move(text));
}

}  // namespace qlx

namespace qlx {

Answer ChargerLink::ask(std::string_view request) {
  Answer first{FutComm(request)};
  first.fit = fitOfReply(request, first.text);
  if (first.fit == ReplyFit::kGood) checksumSeen_ = true;
  if (first.fit != ReplyFit::kChecksum) return first;
  // One corrupted byte must not pass for data: the charger is asked again.
  Answer second{FutComm(request)};
  second.fit = fitOfReply(request, second.text);
  if (second.fit == ReplyFit::kGood) {
    checksumSeen_ = true;
    return second;
  }
  if (second.fit == ReplyFit::kChecksum && second.text == first.text) {
    // A line error does not strike the same byte twice alike: this charger does not fill its
    // checksum, and the reply is what it sent.
    second.unchecked = true;
    if (!checksumSeen_ && !uncheckedNoted_) {
      uncheckedNoted_ = true;
      if (uncheckedObserver_) uncheckedObserver_();
    }
  }
  return second;
}

}  // namespace qlx
