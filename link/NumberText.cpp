/*
 * Turns numbers into text and back for display and files. The private helpers wrap the standard
 * conversions, and the rounding functions go through a short decimal text, so that binary
 * remainders do not show or tip a half the wrong way.
 */
#include "link/NumberText.h"

#include <charconv>
#include <cmath>

namespace qlx {

// std::to_chars and std::from_chars never read the locale: a number's text has a decimal
// point on every system, as the charger's and the files' texts do.
namespace {

std::string charsOf(double value, std::chars_format format, int precision) {
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
  if (result.ec != std::errc{}) return "0";
  return std::string(buffer, result.ptr);
}

double doubleOf(const std::string& text) {
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

std::string numberText(double value) {
  if (value == 0.0 || !std::isfinite(value)) return "0";
  const int integerDigits = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
  // Leaves seven significant digits: 12.5 has two before the point and gets five decimals,
  // "12.50000", which is trimmed to "12.5" below; 0.05 counts as -1 and gets eight.
  int decimals = 7 - integerDigits;
  if (decimals < 0) decimals = 0;
  std::string text = charsOf(value, std::chars_format::fixed, decimals);
  // Without a point the zeros at the end belong to the number: 1200000 must not shrink to "12".
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return text;
}

std::string twoDigits(long value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  if (text.size() < 2) text.insert(0, 1, '0');
  return text;
}

// Widening 0.1f directly would give 0.100000001490116; its shortest text "0.1" read back gives the
// double nearest to 0.1.
double shortestDouble(float value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return doubleOf(std::string(buffer, result.ptr));
}

std::string fixedText(double value, int decimals) {
  if (!std::isfinite(value)) value = 0.0;
  const double scale = std::pow(10.0, decimals);
  // Round on the shortest decimal form so that 2.45 gives 2.5, as a person reads it.
  const double shortest = doubleOf(charsOf(value, std::chars_format::general, 15));
  const double rounded = std::round(shortest * scale) / scale;
  std::string text = charsOf(rounded, std::chars_format::fixed, decimals);
  // A small negative value can round to minus zero: -0.04 at one decimal gives "-0.0", shown as
  // "0.0".
  if (text.starts_with("-") && text.find_first_not_of("-0.") == std::string::npos) {
    text.erase(0, 1);
  }
  return text;
}

std::optional<double> numberOfText(std::string_view text) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The conversion stops at the first character it cannot use, so "12a" is caught by the end not
  // being reached; "inf" and "nan" do convert and need the last test.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() ||
      !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace qlx
