#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlx {

/// Value of one hexadecimal digit (either letter case), or -1.
int HexDigitValue(char c);
/// Two upper-case digits per byte, high digit first, no separators.
std::string ToHexText(const std::vector<std::uint8_t>& bytes);
/// Appends one byte as two upper-case digits.
void AppendHexByte(std::string& text, std::uint8_t byte);
/// Reads an even-length hexadecimal text as bytes; nothing when a digit is not hexadecimal
/// or the length is odd.
std::optional<std::vector<std::uint8_t>> ParseHexText(std::string_view text);

}  // namespace qlx
