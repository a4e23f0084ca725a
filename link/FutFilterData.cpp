#include "link/FutFilterData.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "link/NumberText.h"
#include "link/Val.h"

namespace qlx {

namespace {

// A comma-locale keyboard's decimal key types a comma: with no point beside it, the one comma
// stands where the point belongs ("7,5" is 7.5), and the normalised text shows the point.
std::string withPointForComma(std::string_view text) {
  std::string entry(text);
  if (std::count(entry.begin(), entry.end(), ',') == 1 && entry.find('.') == std::string::npos) {
    entry[entry.find(',')] = '.';
  }
  return entry;
}

}  // namespace

std::string FutFilterData(std::string_view text, int mode) {
  const double v = shortestDouble(Val(withPointForComma(text)));
  if (mode == 0 || v == std::trunc(v)) return fixedText(v, 0);
  return fixedText(v, 1);
}

}  // namespace qlx
