#include "link/FutFilterData.h"

#include <cmath>

#include "link/NumberText.h"
#include "link/Val.h"

namespace qlx {

std::string FutFilterData(std::string_view text, int mode) {
  const double v = ShortestDouble(Val(text));
  if (mode == 0 || v == std::trunc(v)) return FixedText(v, 0);
  return FixedText(v, 1);
}

}  // namespace qlx
