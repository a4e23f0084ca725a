#include "link/FutFilterData.h"

#include <cmath>

#include "link/NumberText.h"
#include "link/Val.h"

namespace qlx {

std::string FutFilterData(std::string_view text, int mode) {
  const double v = shortestDouble(Val(text));
  if (mode == 0 || v == std::trunc(v)) return fixedText(v, 0);
  return fixedText(v, 1);
}

}  // namespace qlx
