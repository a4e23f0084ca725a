#include "link/FutHexTo10.h"

#include "link/HexText.h"

namespace qlx {

std::int32_t FutHexTo10(std::string_view hex) {
  // The markers are compared before upper-casing, so "ff" still reads as 255.
  if (hex == "FF" || hex == "FFFF") return 0;
  std::uint32_t value = 0;
  for (char c : hex) {
    const int digit = hexDigitValue(c);
    value = value * 16 + static_cast<std::uint32_t>(digit < 0 ? 0 : digit);
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace qlx
