#include "profile/FieldLimits.h"

#include <algorithm>
#include <cmath>

#include "link/NumberText.h"
#include "link/Val.h"

namespace qlx {

namespace {

// Seven significant digits leave at most half a unit of the seventh digit.
double tolerance(double limit) {
  return 1e-6 * std::max(1.0, std::fabs(limit));
}

}  // namespace

bool above(double value, double limit) {
  return value > limit + tolerance(limit);
}

bool below(double value, double limit) {
  return value < limit - tolerance(limit);
}

namespace {

// The limits are single-precision sums and differences of field values: the tolerance keeps
// 14.2 computed as 14.19999 from becoming 14.1.
constexpr double kTenthsTolerance = 1e-3;

}  // namespace

std::string ceilingText(double limit) {
  return numberText(std::floor(limit * 10.0 + kTenthsTolerance) / 10.0);
}

std::string floorText(double limit) {
  return numberText(std::ceil(limit * 10.0 - kTenthsTolerance) / 10.0);
}

long wholeMinutes(std::string_view text) {
  return std::lround(shortestDouble(Val(text)));
}

}  // namespace qlx
