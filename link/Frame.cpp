/*
 * Slices and checks frames held as hexadecimal text, two characters per byte: the slicing
 * functions return short or empty views past the end, while the whole-frame tests parse the text
 * to bytes first and so reject odd-length or non-hex input.
 */
#include "link/Frame.h"

#include "link/Format00.h"
#include "link/HexText.h"
#include "link/Requests.h"

namespace qlx {

std::string_view frameChars(std::string_view hex, std::size_t from, std::size_t to) {
  // substr throws when it starts past the end, but cuts an overlong count itself.
  if (from < 1 || from > hex.size() || to < from) return {};
  return hex.substr(from - 1, to - from + 1);
}

std::string_view frameByte(std::string_view hex, std::size_t offset) {
  return frameChars(hex, 2 * offset + 1, 2 * offset + 2);
}

bool isWellFormedFrame(std::string_view hex) {
  const auto bytes = parseHexText(hex);
  if (!bytes || bytes->size() < 5) return false;
  const auto& b = *bytes;
  const std::size_t length = b[1];
  if (b[0] != 0x85 || length < 2 || b.size() != length + 3 || b.back() != 0x0D) return false;
  // With L = 6 the frame has 9 bytes: bytes 1 to 6 are summed and byte 7 holds the checksum.
  unsigned sum = 0;
  for (std::size_t i = 1; i <= length; ++i) sum += b[i];
  return static_cast<std::uint8_t>(sum) == b[length + 1];
}

bool isRunTimeReply(std::string_view hex) {
  return hex.size() == 18 && isWellFormedFrame(hex) && frameByte(hex, 1) == "06" &&
         hexDigitValue(hex[4]) * 16 + hexDigitValue(hex[5]) == kRunTimeReplyCommand;
}

std::string logBlockRequest(int first, int last) {
  // Width code 2 writes each place as four digits: 1 and 16 give 00010010.
  return std::string(kLogBlockRequestHead) + Format00(static_cast<long>(first), 2) +
         Format00(static_cast<long>(last), 2) + "0D";
}

bool isFramed(std::string_view hex) {
  const auto bytes = parseHexText(hex);
  if (!bytes || bytes->size() < 4) return false;
  const auto& b = *bytes;
  return b[0] == 0x85 && b.size() == std::size_t{b[1]} + 3 && b.back() == 0x0D;
}

int frameCommand(std::string_view hex) {
  const std::string_view digits = frameByte(hex, 2);
  if (digits.size() != 2) return -1;
  return hexDigitValue(digits[0]) * 16 + hexDigitValue(digits[1]);
}

}  // namespace qlx
