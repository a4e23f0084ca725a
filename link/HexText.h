#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlx {

/// Value of one hexadecimal digit (either letter case), or -1.
int hexDigitValue(char c);
/// Two upper-case digits per byte, high digit first, no separators.
std::string toHexText(const std::vector<std::uint8_t>& bytes);
/// Appends one byte as two upper-case digits.
void appendHexByte(std::string& text, std::uint8_t byte);
/// Reads an even-length hexadecimal text as bytes; nothing when a digit is not hexadecimal
/// or the length is odd.
std::optional<std::vector<std::uint8_t>> parseHexText(std::string_view text);

}  // namespace qlx
