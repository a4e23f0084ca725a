#pragma once

#include <string>
#include <string_view>

namespace qlx {

/// Pads or cuts a hexadecimal text to two digits (width code 1) or four (any other code).
std::string Format00(std::string_view hex, int widthCode);
/// Format00 of the hexadecimal form of a number: a negative value takes its
/// two's complement low digits (-1 gives "FF" or "FFFF").
std::string Format00(long value, int widthCode);

}  // namespace qlx
