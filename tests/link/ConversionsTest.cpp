/*
 * Pins down the conversions between numbers and the texts used in entry fields and on the line,
 * mostly as tables of input and expected output. The tables matter most for odd input: empty text,
 * stray letters, commas, signs, markers and values that round. The last but one test repeats a
 * selection under locales with a decimal comma, where the results have to stay the same.
 */
#include <gtest/gtest.h>

#include <string>

#include "link/Format00.h"
#include "link/FutFilterData.h"
#include "link/FutHexTo10.h"
#include "link/NumberText.h"
#include "link/Val.h"
#include "tests/support/CommaLocales.h"

namespace qlx {
namespace {

TEST(Format00, PadsOrCutsToTwoOrFourDigits) {
  struct Case {
    const char* text;
    int width;
    const char* expected;
  };
  // The width counts bytes, so 1 gives two digits and 2 gives four; 7 is expected to act like 2.
  // Short texts are padded on the left, long ones keep their last digits ("1F4" becomes "F4"), and
  // an empty text stays empty.
  const Case cases[] = {
      {"", 1, ""},         {"", 2, ""},         {"A", 1, "0A"},          {"A", 2, "000A"},
      {"1F", 1, "1F"},     {"1F", 2, "001F"},   {"1F4", 1, "F4"},        {"1F4", 2, "01F4"},
      {"04B0", 1, "B0"},   {"04B0", 2, "04B0"}, {"FFFFFFFF", 2, "FFFF"}, {"FFFFFFFF", 1, "FF"},
      {"12345", 7, "2345"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Format00(c.text, c.width), c.expected) << c.text << " width " << c.width;
  }
}

TEST(Format00, NegativeNumbersTakeTheirTwosComplementDigits) {
  EXPECT_EQ(Format00(-1L, 2), "FFFF");
  EXPECT_EQ(Format00(-1L, 1), "FF");
  EXPECT_EQ(Format00(1200L, 2), "04B0");
  // 300 is 0x12C, of which one byte keeps only 2C.
  EXPECT_EQ(Format00(300L, 1), "2C");
  EXPECT_EQ(Format00(0L, 2), "0000");
}

TEST(Val, ReadsEntryTexts) {
  struct Case {
    const char* text;
    float expected;
  };
  // A capital V is dropped wherever it stands, so "1V2" reads as 12. Any other stray letter makes
  // the whole text 0 instead of ending the number there: "12abc" is 0, not 12.
  const Case cases[] = {{"12V", 12.0f}, {"V", 0.0f},     {"", 0.0f},      {"12v", 0.0f},
                        {"1V2", 12.0f}, {" 4.5 ", 4.5f}, {"-20", -20.0f}, {"+3", 3.0f},
                        {".5", 0.5f},   {"abc", 0.0f},   {"12abc", 0.0f}, {"inf", 0.0f},
                        {"nan", 0.0f},  {"14.4", 14.4f}, {"1e2", 100.0f}, {"-", 0.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(Val(c.text), c.expected) << '"' << c.text << '"';
}

TEST(FutHexTo10, ReadsHexWithUnsetMarkers) {
  struct Case {
    const char* text;
    int expected;
  };
  // Only the exact upper-case texts "FF" and "FFFF" mean unset and give 0; "ff", "00FF" and "FFF"
  // are plain numbers. A character that is no hex digit counts as a zero in its place, so "1Z" is
  // 1 * 16 + 0 = 16.
  const Case cases[] = {{"FF", 0},       {"FFFF", 0},
                        {"ff", 255},     {"ffff", 65535},
                        {"04B0", 1200},  {"00FF", 255},
                        {"FFFE", 65534}, {"", 0},
                        {"1Z", 16},      {"1A91", 6801},
                        {"0FFF", 4095},  {"FFF", 4095},
                        {"Z", 0},        {"7FFFFFFF", 2147483647}};
  for (const auto& c : cases) EXPECT_EQ(FutHexTo10(c.text), c.expected) << '"' << c.text << '"';
}

TEST(FutFilterData, NormalisesNumericEntries) {
  struct Case {
    const char* text;
    int mode;
    const char* expected;
  };
  // Mode 0 rounds to a whole number, mode 1 to one decimal, with halves going away from zero
  // (-12.5 becomes -13). In mode 1 a whole entry loses its decimal, yet 0.04 gives "0.0". One
  // comma is read as the decimal mark, but a second mark makes the entry "0", as in "1,000.5".
  const Case cases[] = {{"12.34", 0, "12"},  {"12.34", 1, "12.3"}, {"12.0", 1, "12"},
                        {"abc", 0, "0"},     {"abc", 1, "0"},      {"12.5", 0, "13"},
                        {"-12.5", 0, "-13"}, {"7.26", 1, "7.3"},   {"7.25", 1, "7.3"},
                        {"2.45", 1, "2.5"},  {"14.4V", 1, "14.4"}, {"", 1, "0"},
                        {"0.04", 1, "0.0"},  {"-0.4", 0, "0"},     {"1440", 0, "1440"},
                        {"7,5", 1, "7.5"},   {"7,5", 0, "8"},      {",5", 1, "0.5"},
                        {"1,2,3", 1, "0"},   {"1,000.5", 1, "0"},  {"14,4V", 1, "14.4"}};
  for (const auto& c : cases) {
    EXPECT_EQ(FutFilterData(c.text, c.mode), c.expected) << '"' << c.text << "\" mode " << c.mode;
  }
}

TEST(NumberText, WritesAtMostSevenSignificantDigits) {
  struct Case {
    double value;
    const char* expected;
  };
  // Several values are floats widened to double: 0.1f arrives as about 0.1000000015, and the limit
  // of seven digits brings back "0.1".
  const Case cases[] = {
      {14.4, "14.4"},         {12.0, "12"},           {-273.0, "-273"}, {0.0, "0"},
      {1440.0 / 100, "14.4"}, {18.0f - 0.2f, "17.8"}, {0.1f, "0.1"},    {65535.0 / 10, "6553.5"},
      {1234567.0, "1234567"}, {11.8f, "11.8"},        {-0.5, "-0.5"},   {5.9f, "5.9"}};
  for (const auto& c : cases) EXPECT_EQ(numberText(c.value), c.expected) << c.value;
}

TEST(FixedText, RoundsToExactlyTheGivenDecimals) {
  EXPECT_EQ(fixedText(13.5, 2), "13.50");
  EXPECT_EQ(fixedText(-0.5, 2), "-0.50");
  EXPECT_EQ(fixedText(13.5, 1), "13.5");
  EXPECT_EQ(fixedText(0.0, 2), "0.00");
  // A negative value that rounds to zero loses its sign.
  EXPECT_EQ(fixedText(-0.001, 2), "0.00");
}

TEST(NumberOfText, ReadsOnlyAWholeFiniteNumber) {
  EXPECT_EQ(numberOfText("14.4"), 14.4);
  EXPECT_EQ(numberOfText("-2"), -2.0);
  EXPECT_EQ(numberOfText("5e-1"), 0.5);
  // The last two differ from the rest: "1e999" has the form of a number but exceeds the range of a
  // double, and "+1" is refused although Val accepts a plus sign.
  for (const char* text : {"", "14,4", "14.4V", " 1", "inf", "nan", "1e999", "+1"}) {
    EXPECT_FALSE(numberOfText(text)) << '"' << text << '"';
  }
}

// Qt takes the locale from the environment at start, so the C library's number conversions
// would write and read "14,4" under these locales; none of ours may.
TEST(Conversions, IgnoreACommaLocale) {
  std::string why;
  ASSERT_TRUE(test::provideTestLocales(&why)) << why;
  for (const char* name : test::kCommaLocales) {
    test::ScopedLocale locale(name);
    // Without this check the loop could pass without the comma locale ever being in force.
    ASSERT_TRUE(locale.ok()) << name;
    EXPECT_EQ(numberText(14.4), "14.4") << name;
    EXPECT_EQ(numberText(1234567.0), "1234567") << name;
    EXPECT_EQ(numberText(-0.5), "-0.5") << name;
    EXPECT_EQ(fixedText(2.45, 1), "2.5") << name;
    EXPECT_EQ(fixedText(13.5, 2), "13.50") << name;
    EXPECT_EQ(twoDigits(7), "07") << name;
    // Plain widening would give about 12.34000015; the result has to be the double nearest to the
    // short decimal text.
    EXPECT_EQ(shortestDouble(12.34f), 12.34) << name;
    EXPECT_FLOAT_EQ(Val("14.4"), 14.4f) << name;
    EXPECT_FLOAT_EQ(Val("14,4"), 0.0f) << name;
    EXPECT_EQ(FutFilterData("12.34", 1), "12.3") << name;
    EXPECT_EQ(FutFilterData("7,5", 1), "7.5") << name;
    EXPECT_EQ(numberOfText("14.4"), 14.4) << name;
    EXPECT_EQ(Format00(1200L, 2), "04B0") << name;
  }
}

TEST(TwoDigits, PadsToTwoDigits) {
  EXPECT_EQ(twoDigits(0), "00");
  EXPECT_EQ(twoDigits(9), "09");
  EXPECT_EQ(twoDigits(12), "12");
  EXPECT_EQ(twoDigits(1440), "1440");
  // The minus sign counts as one of the two characters, so no zero is added.
  EXPECT_EQ(twoDigits(-5), "-5");
}

}  // namespace
}  // namespace qlx
