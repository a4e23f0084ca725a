/*
 * Checks the hex frames that carry the pages of a profile to the charger, against literal bytes
 * and by round trips. The literal cases pin the scaling, the fixed bytes, the field order and the
 * refusal of values that do not fit. For the round trips, unframe takes a built frame apart
 * without the builders' help, word and unscaled turn its bytes back into entry texts, and
 * expectRoundTrip demands that a second frame built from them equals the first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/HexText.h"
#include "profile/WriteFrames.h"

namespace qlx {
namespace {

std::string noBlanks(std::string hex) {
  std::erase(hex, ' ');
  return hex;
}

// An independent reading of the write frames, from their layout, for the round trips.
struct Unframed {
  int command = 0;
  // Starts with the profile byte; the start byte, length, command and closing 00 0D are left out.
  std::vector<std::uint8_t> data;
};

std::optional<Unframed> unframe(const std::string& hex) {
  const auto bytes = parseHexText(hex);
  // The shortest frame is start, length, command, 00 and 0D. Checking this first keeps the fixed
  // indexes below inside the bytes.
  if (!bytes || bytes->size() < 5) return std::nullopt;
  const auto& b = *bytes;
  if (b.front() != 0x85 || b.back() != 0x0D || b[b.size() - 2] != 0x00) return std::nullopt;
  // The length byte counts the command, the data and the closing 00, but not itself, the start
  // byte or 0D: a protection frame of 15 bytes carries 0C, which is 12.
  if (b[1] != b.size() - 3) return std::nullopt;
  return Unframed{b[2], std::vector<std::uint8_t>(b.begin() + 3, b.end() - 2)};
}

int word(const std::vector<std::uint8_t>& d, std::size_t at) {
  // High byte first; the narrowing to 16 signed bits turns FFFF into -1. The caller must make sure
  // that two bytes remain from this index on.
  return static_cast<std::int16_t>((d[at] << 8) | d[at + 1]);
}

/// A whole number divided by 10^shift, as an exact decimal text.
std::string unscaled(int value, int shift) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (shift > 0) {
    // Pads so that one digit stays before the point: 5 with shift 2 becomes 005 and then 0.05.
    if (digits.size() <= static_cast<std::size_t>(shift)) {
      digits.insert(0, static_cast<std::size_t>(shift) + 1 - digits.size(), '0');
    }
    digits.insert(digits.size() - static_cast<std::size_t>(shift), ".");
  }
  return (value < 0 ? "-" : "") + digits;
}

/// Builds, reads back, builds again from what was read, and compares both frames as hex.
void expectRoundTrip(const FrameBuild& built,
                     const std::function<FrameBuild(const Unframed&)>& rebuild) {
  // A failed ASSERT leaves only this helper, so the calling test still goes on to its next page.
  ASSERT_TRUE(built.ok()) << built.error;
  const auto read = unframe(built.frame);
  ASSERT_TRUE(read) << "not a write frame: " << built.frame;
  const FrameBuild again = rebuild(*read);
  ASSERT_TRUE(again.ok()) << again.error;
  EXPECT_EQ(again.frame, built.frame) << "built   " << built.frame << "\nrebuilt " << again.frame;
}

TEST(WriteFrames, ProtectionPageOfTheExample) {
  // 45 C is 318 K or 013E, 18 x100 is 1800 or 0708, and the texts 7 and 3 give way to FF bytes.
  const FrameBuild f = protectFrame(0, {"45", "18", "7", "3", "10"});
  EXPECT_EQ(f.frame, noBlanks("85 0C 52 00 01 3E 07 08 FF FF FF 00 0A 00 0D"));
}

TEST(WriteFrames, FixedBytesAndEdgeValues) {
  struct Case {
    const char* name;
    FrameBuild built;
    const char* expected;
  };
  const ConditionRow temperatureRow{{0, 0, 1, 0, 0, 0, 0, 0}, {"", "", "-20", "", "", "", "", ""}};
  const ConditionRow negativeRow{{1, 0, 0, 0, 0, 0, 0, 2}, {"-0.01", "", "", "", "", "", "", "-1"}};
  // An empty entry counts as 0, which is 0111 (273 K) in the temperature condition. Stage texts
  // beyond the chosen count are dropped, and 2.05 x10 is a tie that goes to the even 20, or 0014.
  const Case cases[] = {
      {"general: 12V is 1200, a one-byte 300 keeps 0x2C",
       generalFrame(1, "12V", {"", "100", "15", "25", "300", "40.5"}),
       "85 0E 51 01 04B0 0064 000F 00FA 2C 0195 00 0D"},
      {"general: a negative capacity goes out in two's complement",
       generalFrame(0, "48V", {"", "-1", "", "", "", ""}),
       "85 0E 51 00 12C0 FFFF 0000 0000 00 0000 00 0D"},
      {"protection: Txt1(2) and Txt1(3) never reach the charger; -20 C is 253 K",
       protectFrame(1, {"-20", "36", "999", "9", "24"}),
       "85 0C 52 01 00FD 0E10 FFFF FF 0018 00 0D"},
      {"stages: one stage, length 08 and six data bytes",
       stagesFrame(0, 1, {"14.4", "8", "99", "99"}), "85 08 53 00 01 05A0 0050 00 0D"},
      {"stages: four stages, length 14 and 18 data bytes",
       stagesFrame(1, 4, {"14.4", "8", "14.2", "7.5", "13.6", "2", "13.5", "2.05", "77"}),
       "85 14 53 01 04 05A0 0050 058C 004B 0550 0014 0546 0014 00 0D"},
      {"next stage: temperature condition -20 C is 253 K, empty ones 273 K",
       conditionFrame(ConditionTable::Next, 0, 3, 0, temperatureRow, true),
       "85 1D 54 00 03 00  00 0000 00 0000 01 00FD 00 0000 00 0000 00 0000 00 0000 00 0000"
       " 00 0D"},
      {"next stage: negative values in two's complement",
       conditionFrame(ConditionTable::Next, 1, 0, 0, negativeRow, true),
       "85 1D 54 01 00 00  01 FFFF 00 0000 00 0111 00 0000 00 0000 00 0000 00 0000 02 FFFF"
       " 00 0D"},
      {"any stage: no target is lead 00",
       conditionFrame(ConditionTable::Any, 0, 6, 0, ConditionRow{}, true),
       "85 1D 55 00 06 00  00 0000 00 0000 00 0111 00 0000 00 0000 00 0000 00 0000 00 0000"
       " 00 0D"},
      {"any stage: target stage 3 is lead 02",
       conditionFrame(ConditionTable::Any, 1, 0, 2, ConditionRow{}, true),
       "85 1D 55 01 00 02  00 0000 00 0000 00 0111 00 0000 00 0000 00 0000 00 0000 00 0000"
       " 00 0D"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.built.ok()) << c.name << ": " << c.built.error;
    EXPECT_EQ(c.built.frame, noBlanks(c.expected)) << c.name;
  }
}

TEST(WriteFrames, CurrentConditionDependsOnTheModelCode) {
  struct Case {
    const char* value;
    bool modelCodeKnown;
    const char* encoded;
  };
  // With a model code the value goes out times ten with ties away from zero, so 2.25 gives 23
  // (0017), not 22. Without one it is rounded down to a whole number, so -0.5 gives -1 (FFFF).
  const Case cases[] = {{"2.35", true, "0018"},
                        {"2.25", true, "0017"},
                        {"2.9", false, "0002"},
                        {"-0.5", false, "FFFF"},
                        {"12", false, "000C"}};
  for (const auto& c : cases) {
    ConditionRow row;
    row.combiners[4] = 1;
    row.values[4] = c.value;
    // The value checked lies behind 3 header bytes, 3 lead bytes, 4 triples and its own combiner
    // byte: 19 bytes, so it starts at hex digit 38.
    const FrameBuild f = conditionFrame(ConditionTable::Next, 0, 0, 0, row, c.modelCodeKnown);
    // Condition 4 is the fifth triple after the three lead bytes.
    EXPECT_EQ(f.frame.substr(2 * (3 + 3 + 4 * 3 + 1), 4), c.encoded)
        << c.value << (c.modelCodeKnown ? " with" : " without") << " a model code";
  }
}

TEST(WriteFrames, ValuesOutsideSixteenBitsAreRefusedNotWrapped) {
  struct Case {
    const char* name;
    FrameBuild built;
    const char* field;
  };
  ConditionRow big;
  big.values[6] = "70000";
  // The limit is the signed one: 655.35 x100 is 65535, which would fit 16 unsigned bits and is
  // still refused. Txt4(14) is stage index 1 times 8 plus condition 6.
  const Case cases[] = {
      {"capacity", generalFrame(0, "12V", {"", "40000", "", "", "", ""}), "Txt0(1)"},
      {"reference temperature x 10", generalFrame(0, "12V", {"", "", "", "3276.8", "", ""}),
       "Txt0(3)"},
      {"one-byte field beyond 16 bits", generalFrame(0, "12V", {"", "", "", "", "65536", ""}),
       "Txt0(4)"},
      {"protection temperature", protectFrame(0, {"40000", "18", "", "", "10"}), "Txt1(0)"},
      {"stage voltage", stagesFrame(0, 2, {"14.4", "8", "655.35", "2"}), "Txt2(2)"},
      {"any-stage amount", conditionFrame(ConditionTable::Any, 0, 1, 0, big, true), "Txt4(14)"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(c.built.ok()) << c.name;
    // A refused value leaves no partial frame behind, and the error names the entry concerned.
    EXPECT_EQ(c.built.frame, "") << c.name;
    EXPECT_NE(c.built.error.find(c.field), std::string::npos) << c.name << ": " << c.built.error;
  }
}

TEST(WriteFrames, EveryPageReadsBackAsItsTexts) {
  struct Case {
    int profile;
    std::array<std::string, 6> txt0;
    std::array<std::string, 5> txt1;
    std::array<std::string, 14> txt2;
    int stages;
    ConditionRow row;
  };
  // The second case sits on the edges: 3276.7 x10 is 32767, -327.68 x100 is -32768, and -273 C is
  // 0 K.
  const Case cases[] = {
      {0,
       {"", "100", "15", "25.5", "3", "40"},
       {"45", "18", "", "", "10"},
       {"14.4", "8", "14.2", "7.5", "13.6", "2"},
       3,
       {{2, 0, 1, 0, 1, 2, 0, 0}, {"14.2", "0.5", "50", "1.5", "2.5", "240", "10", "80"}}},
      {1,
       {"", "-5", "-30", "-0.5", "255", "3276.7"},
       {"-273", "72", "", "", "24"},
       {"64", "0.5", "-1", "-0.1"},
       2,
       {{0, 0, 0, 0, 0, 0, 0, 0}, {"-327.68", "-3276.8", "-300", "", "-0.1", "32767", "", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("profile " + std::to_string(c.profile));
    expectRoundTrip(generalFrame(c.profile, "24V", c.txt0), [](const Unframed& r) {
      const auto& d = r.data;
      return generalFrame(d[0], unscaled(word(d, 1), 2) + "V",
                          {"", unscaled(word(d, 3), 0), unscaled(word(d, 5), 0),
                           unscaled(word(d, 7), 1), unscaled(d[9], 0), unscaled(word(d, 10), 1)});
    });
    expectRoundTrip(protectFrame(c.profile, c.txt1), [](const Unframed& r) {
      // The FF bytes at 5 to 7 carry nothing to read back, so their two texts are passed empty.
      const auto& d = r.data;
      return protectFrame(d[0], {unscaled(word(d, 1) - 273, 0), unscaled(word(d, 3), 2), "", "",
                                 unscaled(word(d, 8), 0)});
    });
    expectRoundTrip(stagesFrame(c.profile, c.stages, c.txt2), [](const Unframed& r) {
      const auto& d = r.data;
      std::array<std::string, 14> txt2;
      for (int s = 0; s < d[1]; ++s) {
        // Four bytes per stage follow the profile and the count, so the stage with index s has its
        // voltage at 2 + 4s and its second value two bytes later.
        txt2[2 * s] = unscaled(word(d, 2 + 4 * static_cast<std::size_t>(s)), 2);
        txt2[2 * s + 1] = unscaled(word(d, 4 + 4 * static_cast<std::size_t>(s)), 1);
      }
      return stagesFrame(d[0], d[1], txt2);
    });
    for (const auto table : {ConditionTable::Next, ConditionTable::Any}) {
      expectRoundTrip(conditionFrame(table, c.profile, 1, 2, c.row, true), [&](const Unframed& r) {
        const auto& d = r.data;
        // Decimal places of each condition as scaled with a model code. Condition 2 is in kelvin
        // and needs 273 taken off instead.
        const int shifts[] = {2, 1, 0, 1, 1, 0, 0, 0};
        ConditionRow row;
        for (std::size_t k = 0; k < 8; ++k) {
          row.combiners[k] = d[3 + 3 * k];
          const int v = word(d, 4 + 3 * k);
          row.values[k] = k == 2 ? unscaled(v - 273, 0) : unscaled(v, shifts[k]);
        }
        return conditionFrame(r.command == 0x54 ? ConditionTable::Next : ConditionTable::Any, d[0],
                              d[1], d[2], row, true);
      });
    }
  }
}

}  // namespace
}  // namespace qlx
