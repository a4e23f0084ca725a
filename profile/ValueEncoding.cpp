#include "profile/ValueEncoding.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "link/Val.h"

namespace qlx {

namespace {

// A magnitude beyond this cannot come back into the 16-bit range; it also keeps the digit
// arithmetic below clear of overflow.
constexpr std::size_t kMaxIntegerDigits = 12;

/// The rounded, scaled value in a wide type; nothing when it is far out of any range.
std::optional<long long> rounded(std::string_view text, int decimalShift, Rounding rounding) {
  const float value = Val(text);
  char buffer[128];
  // The shortest fixed-point text that reads back as the same float: the decimal value the
  // user typed, without the binary noise of the float.
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (error != std::errc{}) return std::nullopt;
  std::string_view digits(buffer, static_cast<std::size_t>(end - buffer));
  const bool negative = !digits.empty() && digits.front() == '-';
  if (negative) digits.remove_prefix(1);

  const std::size_t point = digits.find('.');
  std::string whole(digits.substr(0, point));
  std::string fraction(point == std::string_view::npos ? std::string_view{}
                                                       : digits.substr(point + 1));
  for (int i = 0; i < decimalShift; ++i) {
    whole += fraction.empty() ? '0' : fraction.front();
    if (!fraction.empty()) fraction.erase(0, 1);
  }
  const std::size_t firstSignificant = whole.find_first_not_of('0');
  if (firstSignificant != std::string::npos &&
      whole.size() - firstSignificant > kMaxIntegerDigits) {
    return std::nullopt;
  }
  long long magnitude = 0;
  for (char c : whole) magnitude = magnitude * 10 + (c - '0');

  const bool exact = fraction.find_first_not_of('0') == std::string::npos;
  int half = 0;  // -1 below a half, 0 exactly a half, +1 above
  if (!exact) {
    if (fraction.front() != '5') {
      half = fraction.front() > '5' ? 1 : -1;
    } else {
      half = fraction.find_first_not_of('0', 1) == std::string::npos ? 0 : 1;
    }
  }
  if (!exact) {
    switch (rounding) {
      case Rounding::HalfEven:
        if (half > 0 || (half == 0 && magnitude % 2 == 1)) ++magnitude;
        break;
      case Rounding::HalfAwayFromZero:
        if (half >= 0) ++magnitude;
        break;
      case Rounding::Down:
        if (negative) ++magnitude;
        break;
    }
  }
  return negative ? -magnitude : magnitude;
}

std::optional<std::int16_t> fit16(std::optional<long long> value) {
  if (!value || *value < std::numeric_limits<std::int16_t>::min() ||
      *value > std::numeric_limits<std::int16_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int16_t>(*value);
}

}  // namespace

std::optional<std::int16_t> scaledValue(std::string_view text, int decimalShift,
                                        Rounding rounding) {
  return fit16(rounded(text, decimalShift, rounding));
}

std::optional<std::int16_t> kelvinValue(std::string_view text) {
  auto degrees = rounded(text, 0, Rounding::HalfAwayFromZero);
  if (degrees) *degrees += 273;
  return fit16(degrees);
}

}  // namespace qlx
