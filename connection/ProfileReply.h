#pragma once

#include <string_view>

#include "form/ProfileFields.h"
#include "form/ProfileStore.h"

namespace qlx {

/// Replies of at least this many characters count as a connection.
inline constexpr std::size_t kConnectionReplyChars = 100;
/// A reply that carries both profiles whole: bytes 0 to 799.
inline constexpr std::size_t kCompleteReplyChars = 2 * kProfileReplyReadBytes;

/// True when the reply is the whole profile frame: kProfileReplyBytes from the start byte
/// 0x85 to the end byte 0x0D. A reply cut, padded or made of noise is not the charger's profiles.
bool isWholeProfileReply(std::string_view reply);

/// Cuts the reply to the profile request into the store, for both profiles. Pieces beyond the
/// reply's end read as 0, so a short or empty reply fills the store with zeros. The current
/// condition is in tenths of an ampere only when the charger sent its model code.
void readProfileReply(std::string_view reply, bool modelCodeKnown, ProfileStore& store);

}  // namespace qlx
