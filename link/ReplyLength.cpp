#include "link/ReplyLength.h"

#include "link/Requests.h"

namespace qlx {

namespace {

constexpr std::uint8_t kStart = 0x85;
constexpr std::uint8_t kEnd = 0x0D;
// Start byte, length byte and end byte: the bytes a frame holds besides the L it counts.
constexpr std::size_t kUncounted = 3;
// The profile reply is longer than its length byte can count; it says FF.
constexpr std::uint8_t kLongFrame = 0xFF;
constexpr std::size_t kRunTimeReplyBytes = 9;
constexpr std::size_t kWriteAckBytes = 6;

constexpr std::size_t kShortReadBytes = 7;  // model code, log status
constexpr std::size_t kReadingsReplyBytes = 21;
// The log status reply carries its record count where other replies carry their command.
constexpr int kNoCommand = -1;
constexpr std::uint8_t kReplyOffset = 0x10;

// The reply a request gets: its size, fixed by the request, and its command byte.
struct Rule {
  std::size_t fixedBytes = 0;
  int command = kNoCommand;
  bool known = false;
};

std::uint16_t word(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

// Requests as the tool sends them:
//   85 03 cmd AA 00 0D              reads (0x50, 0x57, 0x58, 0x59, 0x75)
//   85 06 78 AA first(2) last(2) 0D a block of log records
//   85 L 51..55 data 00 0D          profile writes
Rule ruleFor(std::span<const std::uint8_t> request) {
  if (request.size() < 6 || request[0] != kStart || request.back() != kEnd) return {};
  const int answer = request[2] + kReplyOffset;
  switch (request[2]) {
    case 0x50:  // model code: 85 04 60 hi lo cs 0D
      return {kShortReadBytes, answer, true};
    case 0x58:  // readings: 85 12 68, 16 data bytes, cs 0D
      return {kReadingsReplyBytes, answer, true};
    case 0x75:  // log status: 85 04 Nhi Nlo wrap cs 0D
      return {kShortReadBytes, kNoCommand, true};
    case 0x57:  // run time: 85 06 67, four bytes, cs 0D
      return {kRunTimeReplyBytes, answer, true};
    case 0x59:  // both profiles
      return {kProfileReplyBytes, answer, true};
    case 0x51:
    case 0x52:
    case 0x53:
    case 0x54:
    case 0x55:  // acknowledgement or refusal: 85 03 cmd+10 status cs 0D
      return {kWriteAckBytes, answer, true};
    case 0x78: {
      if (request.size() != kLogBlockRequestBytes) return {};
      const std::size_t first = kLogBlockRequestHead.size() / 2;
      const int records = word(request, first + 2) - word(request, first) + 1;
      if (records < 1 || records > kRecordsPerBlock) return {};
      return {
          kBlockLeadBytes + kLogRecordBytes * static_cast<std::size_t>(records) + kBlockCloseBytes,
          answer, true};
    }
    default:
      return {};
  }
}

}  // namespace

std::optional<std::size_t> expectedReplyBytes(std::span<const std::uint8_t> request,
                                              std::span<const std::uint8_t> received) {
  const Rule rule = ruleFor(request);
  if (!rule.known || received.size() < 2) return std::nullopt;
  const std::uint8_t length = received[1];
  // A length byte that disagrees with the request's frame marks a reply of another shape.
  const bool agrees = rule.fixedBytes - kUncounted > kLongFrame
                          ? length == kLongFrame
                          : length + kUncounted == rule.fixedBytes;
  if (!agrees) return std::nullopt;
  return rule.fixedBytes;
}

std::optional<std::size_t> replyBytesOf(std::span<const std::uint8_t> request) {
  const Rule rule = ruleFor(request);
  if (!rule.known) return std::nullopt;
  return rule.fixedBytes;
}

bool knowsReplyTo(std::span<const std::uint8_t> request) {
  return ruleFor(request).known;
}

bool isCompleteReply(std::span<const std::uint8_t> request,
                     std::span<const std::uint8_t> received) {
  const auto expected = expectedReplyBytes(request, received);
  if (!expected || received.size() != *expected || received.front() != kStart ||
      received.back() != kEnd) {
    return false;
  }
  const int command = ruleFor(request).command;
  return command == kNoCommand || received[2] == command;
}

bool checksumMatches(std::span<const std::uint8_t> frame) {
  if (frame.size() < 4) return false;
  unsigned sum = 0;
  for (std::size_t i = 1; i + 2 < frame.size(); ++i) sum += frame[i];
  return static_cast<std::uint8_t>(sum) == frame[frame.size() - 2];
}

}  // namespace qlx
