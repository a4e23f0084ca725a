#pragma once

#include <string>
#include <string_view>

namespace qlx {

/// Normalises a numeric entry: mode 0 gives a whole number; any other mode keeps a whole
/// value whole and rounds any other to one decimal. Halves go away from zero. A single comma
/// with no point in the text is read as the decimal point ("7,5" gives "7.5").
std::string FutFilterData(std::string_view text, int mode);

}  // namespace qlx
