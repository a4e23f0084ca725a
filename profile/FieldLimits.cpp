#include "profile/FieldLimits.h"

#include <algorithm>
#include <cmath>

#include "link/NumberText.h"
#include "link/Val.h"

namespace qlx {

namespace {

// Seven significant digits leave at most half a unit of the seventh digit.
double Tolerance(double limit) {
  return 1e-6 * std::max(1.0, std::fabs(limit));
}

}  // namespace

bool Above(double value, double limit) {
  return value > limit + Tolerance(limit);
}

bool Below(double value, double limit) {
  return value < limit - Tolerance(limit);
}

long WholeMinutes(std::string_view text) {
  return std::lround(ShortestDouble(Val(text)));
}

}  // namespace qlx
