/*
 * Checks how entry texts become whole numbers that fit a signed 16-bit field, once by a power of
 * ten with a chosen rounding and once as kelvin. Both tests walk a table of texts in which an
 * empty optional stands for a refused value.
 */
#include <gtest/gtest.h>

#include <optional>

#include "profile/ValueEncoding.h"

namespace qlx {
namespace {

TEST(ValueEncoding, ScalesOnTheDecimalDigitsAndRoundsAsAsked) {
  struct Case {
    const char* text;
    int shift;
    Rounding rounding;
    std::optional<int> expected;
  };
  constexpr auto even = Rounding::HalfEven;
  constexpr auto away = Rounding::HalfAwayFromZero;
  constexpr auto down = Rounding::Down;
  // Ties tell the modes apart: 14.45 x10 is 144.5 and goes to the even 144, while 2.35 x10 goes
  // away from zero to 24. Down means towards minus infinity, so -0.5 becomes -1.
  const Case cases[] = {
      {"2.5", 0, even, 2},
      {"3.5", 0, even, 4},
      {"-2.5", 0, even, -2},
      {"14.45", 1, even, 144},
      {"14.55", 1, even, 146},
      {"14.451", 1, even, 145},
      {"0.15", 2, even, 15},
      {"12.34", 2, even, 1234},
      {"12V", 2, even, 1200},
      {"2.5", 0, away, 3},
      {"-2.5", 0, away, -3},
      {"2.35", 1, away, 24},
      {"2.9", 0, down, 2},
      {"-0.5", 0, down, -1},
      {"-3", 0, down, -3},
      {"", 0, even, 0},
      {"abc", 1, even, 0},
      {"-1", 0, even, -1},
      {"32767", 0, even, 32767},
      {"-32768", 0, even, -32768},
      {"32768", 0, even, std::nullopt},
      {"327.68", 2, even, std::nullopt},
      {"3276.7", 1, even, 32767},
      {"100000", 0, even, std::nullopt},
      {"1e30", 0, even, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto got = scaledValue(c.text, c.shift, c.rounding);
    // Presence is compared first, because value_or(0) alone would take a refusal for a valid 0.
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << '"' << c.text << "\" x10^" << c.shift;
    EXPECT_EQ(got.value_or(0), c.expected.value_or(0)) << '"' << c.text << "\" x10^" << c.shift;
  }
}

TEST(ValueEncoding, TemperaturesGoInKelvinFromWholeDegrees) {
  struct Case {
    const char* text;
    std::optional<int> expected;
  };
  // The expected ties fit rounding to even after 273 is added: 273.5 gives 274 and 252.5 gives
  // 252. The highest value that fits is 32494 + 273 = 32767.
  const Case cases[] = {
      {"45", 318},   {"-20", 253},     {"0", 273},
      {"", 273},     {"0.5", 274},     {"-20.5", 252},
      {"44.4", 317}, {"32494", 32767}, {"32495", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto got = kelvinValue(c.text);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.text;
    EXPECT_EQ(got.value_or(0), c.expected.value_or(0)) << c.text;
  }
}

}  // namespace
}  // namespace qlx
