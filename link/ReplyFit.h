#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace qlx {

/// How a reply stands to the request it answers.
enum class ReplyFit {
  kNone,      ///< nothing came back
  kOther,     ///< not one whole reply of the request's kind: another command's frame, another
              ///< size, cut, padded or noise
  kChecksum,  ///< a whole reply of its kind whose checksum does not match
  kGood,      ///< a whole reply of its kind with a matching checksum
};

/// Judges `reply` as the answer to `request` by its size, framing, command byte and checksum
/// (ReplyLength.h). A request the table does not know is judged as one frame by its own
/// length byte.
ReplyFit fitOfReply(std::span<const std::uint8_t> request, std::span<const std::uint8_t> reply);
/// The same for request and reply as hexadecimal text; a text that is not hexadecimal is
/// kOther (or kNone when empty).
ReplyFit fitOfReply(std::string_view request, std::string_view reply);

}  // namespace qlx
