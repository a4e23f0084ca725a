/*
 * Grades a reply step by step: whether anything came, whether it is one whole frame, whether its
 * checksum matches; the text overload decodes both sides and hands them to the byte overload.
 */
#include "link/ReplyFit.h"

#include "link/FutComm.h"
#include "link/HexText.h"
#include "link/ReplyLength.h"

namespace qlx {

namespace {

bool framedByItsLength(std::span<const std::uint8_t> reply) {
  // The size test comes first so that reply[1] can be read; 85 03 61 01 65 0D passes, as 3 + 3 = 6
  // bytes.
  return reply.size() >= 5 && reply.front() == 0x85 && reply.back() == 0x0D &&
         reply.size() == std::size_t{reply[1]} + 3;
}

}  // namespace

ReplyFit fitOfReply(std::span<const std::uint8_t> request, std::span<const std::uint8_t> reply) {
  if (reply.empty()) return ReplyFit::kNone;
  const bool whole =
      knowsReplyTo(request) ? isCompleteReply(request, reply) : framedByItsLength(reply);
  if (!whole) return ReplyFit::kOther;
  return checksumMatches(reply) ? ReplyFit::kGood : ReplyFit::kChecksum;
}

ReplyFit fitOfReply(std::string_view request, std::string_view reply) {
  if (reply.empty()) return ReplyFit::kNone;
  const auto replyBytes = parseHexText(reply);
  if (!replyBytes) return ReplyFit::kOther;
  const auto requestBytes = ChargerLink::requestBytes(request);
  // A request that does not decode becomes an empty span, which no rule knows, so the reply's own
  // length byte decides.
  return fitOfReply(
      requestBytes ? std::span<const std::uint8_t>(*requestBytes) : std::span<const std::uint8_t>(),
      *replyBytes);
}

}  // namespace qlx
