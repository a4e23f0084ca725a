#pragma once

#include <string_view>

namespace qlx {

/// An entry text as a number: every upper-case "V" is dropped, blanks around the number
/// are allowed, the decimal separator is ".", and anything that is not a number gives 0.
float Val(std::string_view text);

}  // namespace qlx
