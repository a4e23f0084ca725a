#pragma once

#include <string>
#include <string_view>

namespace qlx {

/// A charger's rating as the window shows it, and its rated current in A.
struct Rating {
  std::string text;
  int current = 0;
};

/// The rating of a model code, compared as whole texts; "Rating : 0V 0A 0W." and 0 for a
/// code the table does not know.
Rating ratingOf(std::string_view modelCode);

/// The nominal-voltage entry (0 "12V", 1 "24V", 2 "48V") whose model list contains the code's
/// text as a piece, or -1. A piece, not a whole code: "0" and "68" are found in the 12 V list.
int nominalEntryOf(std::string_view modelCode);

/// The model code of a model reply: the decimal text of data bytes 3 and 4 (characters 7 to
/// 10), as far as the reply reaches; "0" when it ends before them.
std::string modelCodeOf(std::string_view reply);

}  // namespace qlx
