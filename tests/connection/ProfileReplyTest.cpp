/*
 * Checks how a profile reply, sent as hexadecimal text, is turned into the display strings of a
 * ProfileStore. Each test writes big-endian values at byte offsets into a zeroed reply, converts
 * it to text and reads it into a new store. The expected strings pin down the offsets, the scaling
 * of each value, the treatment of unset values and the result for a reply that is cut short.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "connection/ProfileReply.h"
#include "link/HexText.h"

namespace qlx {
namespace {

// A complete profile reply of 802 bytes, all zero but for the bytes a case sets.
class ProfileReplyTest : public ::testing::Test {
 protected:
  // Offsets count bytes, not characters of the text. There is no range check, so offset plus
  // length must stay within the 802 bytes.
  void set(std::size_t offset, std::vector<std::uint8_t> values) {
    for (std::size_t i = 0; i < values.size(); ++i) bytes[offset + i] = values[i];
  }
  // Starts from a new store on each call, while the bytes persist: a case that runs after another
  // in the same test must overwrite what it depends on.
  ProfileStore read(bool modelCodeKnown = true) {
    ProfileStore store = ProfileStore::initial();
    readProfileReply(toHexText(bytes), modelCodeKnown, store);
    return store;
  }

  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(802, 0);
};

TEST_F(ProfileReplyTest, GeneralProtectionAndStageValues) {
  set(4, {0x04, 0xB0, 0x00, 0x64, 0x00, 0x12, 0x00, 0xFA, 0x03, 0x01, 0x5E});
  set(15, {0x09, 0x60});
  set(26, {0x01, 0x3B, 0x07, 0x08, 0xFF, 0xFF, 0xFF, 0x00, 0x0A});
  set(35, {0xFF, 0xFF});
  set(44, {0x05, 0xA0, 0x00, 0xC8});
  // Scaling differs by field: 04 B0 is 1200 hundredths and reads 12, 00 FA is 250 tenths and reads
  // 25, and 00 64 stays 100. The second profile's general values start 11 bytes after the first's,
  // at byte 15.
  const ProfileStore s = read();
  EXPECT_EQ(s.ProfGeneral[0][0], "12");
  EXPECT_EQ(s.ProfGeneral[0][1], "100");
  EXPECT_EQ(s.ProfGeneral[0][2], "18");
  EXPECT_EQ(s.ProfGeneral[0][3], "25");
  EXPECT_EQ(s.ProfGeneral[0][4], "3");
  EXPECT_EQ(s.ProfGeneral[0][5], "35");
  EXPECT_EQ(s.ProfGeneral[1][0], "24");
  // Temperatures arrive in kelvin: 01 3B is 315, less 273 gives 42.
  EXPECT_EQ(s.ProfProtect[0][0], "42");
  EXPECT_EQ(s.ProfProtect[0][1], "18");
  EXPECT_EQ(s.ProfProtect[0][2], "0") << "FF FF is unset";
  EXPECT_EQ(s.ProfProtect[0][3], "0") << "FF is unset";
  EXPECT_EQ(s.ProfProtect[0][4], "10");
  // An unset temperature becomes 0 before the 273 is taken off, so it reads -273 and not 0.
  EXPECT_EQ(s.ProfProtect[1][0], "-273");
  EXPECT_EQ(s.ProfStages[0][1], "14.4");
  EXPECT_EQ(s.ProfStages[0][2], "20");
}

// Counting stops at the first voltage under 500 hundredths. In the first case the fourth stage is
// 0, so the count is 3 even though stages 5 to 7 hold 14.4 V.
TEST_F(ProfileReplyTest, NumberOfStagesCountsLeadingVoltagesOfAtLeastFiveVolts) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> voltages;  // hundredths, stages 1 to 7
    const char* count;
  };
  const Case cases[] = {
      {"three", {1440, 1440, 1360, 0, 1440, 1440, 1440}, "3"},
      {"all seven", {1360, 1360, 1360, 1360, 1360, 1360, 1360}, "7"},
      {"first below five", {499, 1440, 1440, 1440, 0, 0, 0}, "0"},
      {"exactly five counts", {500, 0, 0, 0, 0, 0, 0}, "1"},
  };
  for (const auto& c : cases) {
    // A stage takes four bytes with its voltage in the first two. All seven voltages are
    // rewritten, so nothing remains from the previous case.
    for (std::size_t s = 0; s < 7; ++s) {
      set(44 + 4 * s, {static_cast<std::uint8_t>(c.voltages[s] >> 8),
                       static_cast<std::uint8_t>(c.voltages[s] & 0xFF)});
    }
    EXPECT_EQ(read().ProfStages[0][0], c.count) << c.name;
  }
}

// The text is the combiner's low digit followed directly by the scaled value, so 01 with 1440
// hundredths gives 114.4. Only digits 0 to 9 count: 22 gives 2 and 0A gives 0. An unset value
// leaves the digit alone, and a temperature under 273 kelvin reads 0.
TEST_F(ProfileReplyTest, ConditionTextsAreCombinerDigitAndValue) {
  struct Case {
    const char* name;
    int kind;
    std::uint8_t combiner;
    std::uint8_t high, low;
    bool modelCodeKnown;
    const char* text;
  };
  const Case cases[] = {
      {"voltage and 14.4", 0, 0x01, 0x05, 0xA0, true, "114.4"},
      {"no value", 0, 0x01, 0xFF, 0xFF, true, "1"},
      {"high digit ignored", 0, 0x22, 0x05, 0xA0, true, "214.4"},
      {"digit A reads as 0", 0, 0x0A, 0x05, 0xA0, true, "014.4"},
      {"voltage rise tenths", 1, 0x01, 0x00, 0x0F, true, "11.5"},
      {"temperature below 0 C", 2, 0x02, 0x01, 0x00, true, "20"},
      {"temperature 45 C", 2, 0x01, 0x01, 0x3E, true, "145"},
      {"current in tenths with a model", 4, 0x01, 0x00, 0x32, true, "15"},
      {"current as sent without a model", 4, 0x01, 0x00, 0x32, false, "150"},
      {"time", 5, 0x02, 0x00, 0xF0, true, "2240"},
      {"charge", 6, 0x00, 0x00, 0x10, true, "016"},
      {"percent", 7, 0x00, 0x00, 0x50, true, "080"},
  };
  for (const auto& c : cases) {
    // An entry of 25 bytes starts with its target byte, followed by eight conditions of three
    // bytes each; this finds the condition in the first entry of the block at byte 100.
    const std::size_t entry = 100 + 1 + 3 * static_cast<std::size_t>(c.kind);
    set(entry, {c.combiner, c.high, c.low});
    EXPECT_EQ(read(c.modelCodeKnown).ProfNext[0][static_cast<std::size_t>(c.kind)], c.text)
        << c.name;
  }
}

// The four blocks start at 100, 275, 450 and 625, each with 7 rows of 25 bytes. A condition is
// stored at 8 * row + kind, so row 3 with kind 5 is element 29, and row 6 with kind 7 is the last
// one, 55.
TEST_F(ProfileReplyTest, BlocksAndRowsLandInTheirElements) {
  set(100 + 25 * 3 + 1 + 3 * 5, {0x01, 0x00, 0x3C});  // profile 1 next, row 3, time 60
  set(275 + 25 * 1 + 1 + 3 * 4, {0x02, 0x00, 0x14});  // profile 1 any, row 1, current 2
  set(275 + 25 * 1, {0x02});                          // its target: stage 3
  set(450 + 1, {0x01, 0x05, 0x78});                   // profile 2 next, row 0, voltage 14
  set(625 + 25 * 2, {0x04});                          // profile 2 any, row 2, target stage 5
  set(625 + 25 * 6 + 1 + 3 * 7, {0x01, 0x00, 0x64});  // profile 2 any, last entry
  const ProfileStore s = read();
  EXPECT_EQ(s.ProfNext[0][8 * 3 + 5], "160");
  EXPECT_EQ(s.ProfAny[0][8 * 1 + 4], "22");
  // The target is kept as sent, counted from 0, so stage 3 appears as 2.
  EXPECT_EQ(s.ProfTarget[0][1], "2");
  EXPECT_EQ(s.ProfNext[1][0], "114");
  EXPECT_EQ(s.ProfTarget[1][2], "4");
  EXPECT_EQ(s.ProfAny[1][55], "1100");
  // Bytes left at zero still give a digit and a value, hence two zeros and not an empty text.
  EXPECT_EQ(s.ProfNext[1][1], "00");
}

TEST_F(ProfileReplyTest, ShortRepliesFillTheRestWithZeros) {
  set(4, {0x04, 0xB0});
  set(44, {0x05, 0xA0, 0x00, 0xC8});
  struct Case {
    const char* name;
    std::size_t chars;
  };
  for (const Case c : {Case{"empty", 0}, Case{"99 characters", 99}, Case{"header only", 8}}) {
    ProfileStore s = ProfileStore::initial();
    // A marker in the old store shows whether reading replaces every element or only those the
    // reply reaches.
    s.ProfGeneral[1][1] = "kept?";
    readProfileReply(toHexText(bytes).substr(0, c.chars), true, s);
    EXPECT_EQ(s.ProfGeneral[1][1], "0") << c.name << ": nothing of the old store is kept";
    EXPECT_EQ(s.ProfProtect[0][0], "-273") << c.name;
    // The first stage's voltage fills bytes 44 and 45, which end at character 92; a shorter text
    // loses it and counts no stages.
    EXPECT_EQ(s.ProfStages[0][0], c.chars >= 92 ? "1" : "0") << c.name;
    EXPECT_EQ(s.ProfNext[0][0], "00") << c.name;
    EXPECT_EQ(s.ProfAny[1][55], "00") << c.name;
    EXPECT_EQ(s.ProfTarget[1][6], "0") << c.name;
  }
  // 99 characters reach into byte 49: the first stage is complete, the second is cut.
  ProfileStore s = ProfileStore::initial();
  readProfileReply(toHexText(bytes).substr(0, 99), true, s);
  EXPECT_EQ(s.ProfGeneral[0][0], "12");
  EXPECT_EQ(s.ProfStages[0][1], "14.4");
  EXPECT_EQ(s.ProfStages[0][2], "20");
}

}  // namespace
}  // namespace qlx
