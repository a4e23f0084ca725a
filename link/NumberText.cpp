#include "link/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qlx {

std::string numberText(double value) {
  if (value == 0.0 || !std::isfinite(value)) return "0";
  const int integerDigits = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
  int decimals = 7 - integerDigits;
  if (decimals < 0) decimals = 0;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string text(buffer);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return text;
}

std::string twoDigits(long value) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%02ld", value);
  return buffer;
}

double shortestDouble(float value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
  *result.ptr = '\0';
  return std::strtod(buffer, nullptr);
}

std::string fixedText(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  // Round on the shortest decimal form so that 2.45 gives 2.5, as a person reads it.
  char shortest[64];
  std::snprintf(shortest, sizeof shortest, "%.15g", value);
  const double rounded = std::round(std::strtod(shortest, nullptr) * scale) / scale;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
  std::string text(buffer);
  if (text.starts_with("-") && text.find_first_not_of("-0.") == std::string::npos) {
    text.erase(0, 1);
  }
  return text;
}

}  // namespace qlx
