#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qlx {

// Every conversion here ignores the locale: the decimal separator is always the point.

/// A number as the window writes it into a field: at most seven significant digits,
/// a decimal point, no trailing zeros ("14.4", "12", "-273", "17.8").
std::string numberText(double value);
/// A whole number with at least two digits, a leading zero below ten ("07", "12").
std::string twoDigits(long value);
/// A single-precision value as the double its shortest decimal text stands for
/// (12.34f gives 12.34, not 12.340000152…).
double shortestDouble(float value);
/// A number with exactly the given count of decimals, halves away from zero ("0.00").
std::string fixedText(double value, int decimals);
/// The whole text as a finite number with a decimal point ("14.4", "-2", "5e-1"), or nothing.
std::optional<double> numberOfText(std::string_view text);

}  // namespace qlx
