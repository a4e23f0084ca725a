#pragma once

#include <string>
#include <string_view>

namespace qlx {

// Limits are compared on the decimal values the fields show. A limit computed in single
// precision (18 - 0.2) and the same limit written into a field with seven significant digits
// ("17.8") and read back differ in the last binary place; the tolerance keeps a corrected
// value from counting as beyond the limit it was corrected to.

/// True when the value lies above the limit by more than the rounding of a field's text.
bool above(double value, double limit);
/// True when the value lies below the limit by more than the rounding of a field's text.
bool below(double value, double limit);
/// A limit written with at most one decimal, rounded towards the allowed side: a ceiling of
/// 14.15 holds a field of one decimal at 14.1, a floor of 11.85 at 11.9. A corrected value
/// then passes the check that compares it with the same limit.
std::string ceilingText(double limit);
std::string floorText(double limit);
/// A time condition's text as whole minutes, rounded as the field's own correction rounds it.
long wholeMinutes(std::string_view text);

}  // namespace qlx
