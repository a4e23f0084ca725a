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

/// The size in bytes of the complete reply the table gives `request`, from the request alone;
/// nothing for a request it does not know.
std::optional<std::size_t> replyBytesOf(std::span<const std::uint8_t> request);

/// True when the table above knows the reply `request` gets.
bool knowsReplyTo(std::span<const std::uint8_t> request);

/// True when `received` is exactly one complete reply to `request`: as many bytes as
/// expectedReplyBytes says, beginning with the start byte 0x85, carrying the command byte of
/// the request's reply (the request's command plus 0x10; the log status has none) and ending
/// with 0x0D. The checksum is not looked at here.
bool isCompleteReply(std::span<const std::uint8_t> request, std::span<const std::uint8_t> received);

/// True when the frame's checksum byte (the one before the end byte) is the low byte of the
/// sum of every byte between the start byte and it.
bool checksumMatches(std::span<const std::uint8_t> frame);

}  // namespace qlx
