#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qlx {

/// How a scaled value is brought to a whole number.
enum class Rounding {
  HalfEven,          ///< nearest, halves to the even neighbour
  HalfAwayFromZero,  ///< nearest, halves away from zero
  Down,              ///< the next whole number below (towards minus infinity)
};

/// The value of an entry text (read with Val) times 10^decimalShift, rounded as asked, as a
/// signed 16-bit integer; nothing when it does not fit. The scaling works on the decimal
/// digits of the value, so 0.15 x 100 is exactly 15 and 14.45 x 10 exactly the half 144.5.
std::optional<std::int16_t> scaledValue(std::string_view text, int decimalShift, Rounding rounding);
/// A temperature entry in kelvin: whole degrees (halves away from zero) plus 273; nothing
/// when it does not fit in a signed 16-bit integer.
std::optional<std::int16_t> kelvinValue(std::string_view text);

}  // namespace qlx
