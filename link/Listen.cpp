/*
 * Polls an open line, gathering raw bytes until it falls quiet or a time or size bound is hit, and
 * only then turns them into hexadecimal text.
 */
#include <algorithm>

#include "link/Delay.h"
#include "link/FutComm.h"
#include "link/HexText.h"
#include "platform/EventPump.h"
#include "platform/SerialLink.h"

namespace qlx {

std::string ChargerLink::listen(double quietSeconds) {
  // Held as an exchange is: a request written meanwhile would be heard as the late reply.
  if (busy_ || !serial_.isOpen()) return {};
  busy_ = true;
  struct Release {
    bool& flag;
    ~Release() { flag = false; }
  } release{busy_};

  std::vector<std::uint8_t> bytes;
  const double start = pump_.now();
  // Quiet is measured from the start too, so a line with no bytes ends after quietSeconds.
  double lastByte = start;
  for (;;) {
    const double now = pump_.now();
    if (serial_.waitingBytes() > 0) {
      const auto came = serial_.readAll();
      bytes.insert(bytes.end(), came.begin(), came.end());
      lastByte = now;
    }
    if (now - lastByte >= quietSeconds || now - start >= kMaxExchangeSeconds ||
        bytes.size() >= kMaxReplyBytes) {
      break;
    }
    Delay(pump_, kPollIntervalSeconds);
  }
  // The last read can overshoot the size bound.
  bytes.resize(std::min(bytes.size(), kMaxReplyBytes));
  std::string text;
  text.reserve(bytes.size() * 2);
  for (auto b : bytes) appendHexByte(text, b);
  // Silence is not reported here, whereas FutComm reports false for it.
  if (!text.empty() && answerObserver_) answerObserver_(true);
  return text;
}

}  // namespace qlx
