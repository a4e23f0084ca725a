/*
 * Checks the lookups that turn a charger's model code into its rating text, current and nominal
 * voltage entry, and the cutting of that code out of a reply's hex text.
 */
#include <gtest/gtest.h>

#include "connection/Rating.h"

namespace qlx {
namespace {

TEST(Rating, ModelCodesGiveTheirRatingAndNominalVoltage) {
  struct Case {
    const char* code;
    const char* rating;
    int current;
    int nominalEntry;
  };
  // The rating and the voltage entry are looked up apart and may disagree: "682" has no rating of
  // its own and gives 0V 0A 0W, yet as a piece of "6821" it still gives voltage entry 1.
  const Case cases[] = {
      {"6801", "Rating : 12V 10A 150W.", 10, 0},
      {"6806", "Rating : 12V 60A 900W.", 60, 0},
      {"6821", "Rating : 24V 5A 150W.", 5, 1},
      {"6825", "Rating : 24V 30A 900W.", 30, 1},
      {"6861", "Rating : 48V 15A 900W.", 15, 2},
      {"6803", "Rating : 12V 20A 300W.", 20, 0},
      // Codes the table does not know; the list test is a search for a piece of text.
      {"0", "Rating : 0V 0A 0W.", 0, 0},
      {"68", "Rating : 0V 0A 0W.", 0, 0},
      {"682", "Rating : 0V 0A 0W.", 0, 1},
      {"6862", "Rating : 0V 0A 0W.", 0, -1},
      {"1234", "Rating : 0V 0A 0W.", 0, -1},
      {"06801", "Rating : 0V 0A 0W.", 0, -1},
  };
  for (const auto& c : cases) {
    const Rating rating = ratingOf(c.code);
    EXPECT_EQ(rating.text, c.rating) << c.code;
    EXPECT_EQ(rating.current, c.current) << c.code;
    EXPECT_EQ(nominalEntryOf(c.code), c.nominalEntry) << c.code;
  }
}

TEST(Rating, ModelCodeIsCutFromDataBytesThreeAndFour) {
  struct Case {
    const char* reply;
    const char* code;
  };
  // 1A91 in hexadecimal is 6801. A reply that breaks off after 1A9 still gives a number, 425,
  // while FFFF or no digits at all give "0".
  const Case cases[] = {
      {"8505601A91000D", "6801"},
      {"8505601ACD000D", "6861"},
      {"85056000000065", "0"},
      {"850560FFFF000D", "0"},
      {"8505601A9", "425"},
      {"8505", "0"},
      {"0D", "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(modelCodeOf(c.reply), c.code) << c.reply;
}

}  // namespace
}  // namespace qlx
