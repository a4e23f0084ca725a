#pragma once

#include <cstdint>
#include <string_view>

namespace qlx {

/// A hexadecimal text of at most 8 digits as a number. The charger's unset markers "FF" and
/// "FFFF" give 0; a character that is not a digit adds nothing but keeps its position.
std::int32_t FutHexTo10(std::string_view hex);

}  // namespace qlx
