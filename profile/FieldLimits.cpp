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

long wholeMinutes(std::string_view text) {
  return std::lround(shortestDouble(Val(text)));
}

}  // namespace qlx
