/*
 * Fits hexadecimal digits to a fixed width; numbers are turned into text first.
 */
#include "link/Format00.h"

#include <cstdint>
#include <cstdio>

namespace qlx {

std::string Format00(std::string_view hex, int widthCode) {
  const std::size_t width = widthCode == 1 ? 2 : 4;
  if (hex.empty()) return {};
  // Only the low digits stay: "1A2B" becomes "2B" at width code 1.
  if (hex.size() >= width) return std::string(hex.substr(hex.size() - width));
  return std::string(width - hex.size(), '0') + std::string(hex);
}

std::string Format00(long value, int widthCode) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%X", static_cast<std::uint32_t>(value));
  return Format00(std::string_view(buffer), widthCode);
}

}  // namespace qlx
