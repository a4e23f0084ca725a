#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace qlx {

/// The size in bytes of the charger's complete reply to `request`, judged from the request and
/// from the bytes `received` so far. Nothing when neither fixes it (an unknown request, a reply
/// whose length byte has not come yet or counts no frame of that request).
std::optional<std::size_t> expectedReplyBytes(std::span<const std::uint8_t> request,
                                              std::span<const std::uint8_t> received);

/// True when `received` is exactly one complete reply to `request`: as many bytes as
/// ExpectedReplyBytes says, beginning with the start byte 0x85 and ending with 0x0D.
bool isCompleteReply(std::span<const std::uint8_t> request, std::span<const std::uint8_t> received);

}  // namespace qlx
