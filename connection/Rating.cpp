/*
 * Turns a model reply into a model code, and the code into a rating and a nominal-voltage entry.
 * The code travels as decimal text, so both lookups compare text and the tables must spell codes
 * as modelCodeOf prints them.
 */
#include "connection/Rating.h"

#include <array>

#include "link/Frame.h"
#include "link/FutHexTo10.h"

namespace qlx {

namespace {

struct RatingRow {
  std::string_view code;
  std::string_view text;
  int current;
};

// A model added here also needs its code in kModelLists, or it gets a rating but no nominal
// voltage.
constexpr std::array<RatingRow, 12> kRatings{{
    {"6801", "Rating : 12V 10A 150W.", 10},
    {"6802", "Rating : 12V 15A 225W.", 15},
    {"6803", "Rating : 12V 20A 300W.", 20},
    {"6804", "Rating : 12V 30A 450W.", 30},
    {"6805", "Rating : 12V 40A 600W.", 40},
    {"6806", "Rating : 12V 60A 900W.", 60},
    {"6821", "Rating : 24V 5A 150W.", 5},
    {"6822", "Rating : 24V 10A 300W.", 10},
    {"6823", "Rating : 24V 15A 450W.", 15},
    {"6824", "Rating : 24V 20A 600W.", 20},
    {"6825", "Rating : 24V 30A 900W.", 30},
    {"6861", "Rating : 48V 15A 900W.", 15},
}};

/// The models of each nominal voltage, in entry order of the nominal-voltage list.
constexpr std::array<std::string_view, 3> kModelLists{"6801-6802-6803-6804-6805-6806",
                                                      "6821-6822-6823-6824-6825", "6861"};

}  // namespace

Rating ratingOf(std::string_view modelCode) {
  for (const auto& row : kRatings) {
    if (row.code == modelCode) return {std::string(row.text), row.current};
  }
  return {"Rating : 0V 0A 0W.", 0};
}

int nominalEntryOf(std::string_view modelCode) {
  for (std::size_t i = 0; i < kModelLists.size(); ++i) {
    // The list's index is the entry: "6822" is found in the second list and gives 1.
    if (kModelLists[i].find(modelCode) != std::string_view::npos) return static_cast<int>(i);
  }
  return -1;
}

std::string modelCodeOf(std::string_view reply) {
  // Characters count from 1: "1A91" at 7 to 10 is 0x1A91, so the code is "6801".
  return std::to_string(FutHexTo10(frameChars(reply, 7, 10)));
}

}  // namespace qlx
