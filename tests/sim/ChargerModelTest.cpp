/*
 * Drives the simulated charger through its byte protocol and checks its replies, stored settings,
 * clock and log. Requests are written as hexadecimal text, turned into bytes by Hex and given to
 * reply, which returns no bytes when the charger stays silent. The tests move time themselves with
 * advanceSeconds, so run time and record counts can be compared exactly. The log tests build
 * models with a record count, wrap state and generation of their own and read the records back as
 * a client would.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "ByteMatch.h"
#include "link/HexText.h"
#include "sim/ChargerModel.h"

namespace qlx::sim {
namespace {

using test::Hex;
using test::SameBytes;
using test::Slice;

// A charger with the defaults: model 6801, 144 records, current firmware.
class ChargerModelTest : public ::testing::Test {
 protected:
  Bytes Ask(const std::string& request) { return model_.reply(Hex(request)); }
  // The whole 0x59 reply with both profiles; the tests cut their part out of it by offset.
  Bytes profiles() { return Ask("850359AA000D"); }

  ChargerModel model_{ModelConfig{}};
};

// One condition row as written and as stored: lead byte, then for each kind its combiner and
// value; kinds not named are "none" without a value.
std::string Row(int lead, std::initializer_list<std::tuple<int, int, int>> entries) {
  std::string text;
  qlx::appendHexByte(text, static_cast<std::uint8_t>(lead));
  // Eight kinds of three bytes after the lead byte make a row of 25 bytes. The entry {0, 1, 1400}
  // gives 01 05 78, and a kind not listed gives 00 FF FF.
  for (int kind = 0; kind < 8; ++kind) {
    int combiner = 0;
    int value = 0xFFFF;
    for (const auto& [k, c, v] : entries) {
      if (k == kind) combiner = c, value = v;
    }
    qlx::appendHexByte(text, static_cast<std::uint8_t>(combiner));
    qlx::appendHexByte(text, static_cast<std::uint8_t>(value >> 8));
    qlx::appendHexByte(text, static_cast<std::uint8_t>(value & 0xFF));
  }
  return text;
}

struct WriteCase {
  std::string name;
  std::string request;
  std::size_t offset;  // in the 0x59 reply
  std::string stored;  // bytes expected there
  std::string ack;
};

// A write's length byte counts from the command to the check byte: 0x0C is 12 for command,
// profile, nine protection bytes and check. Profiles and rows count from 0, so index 01 means
// profile 2. The acknowledgement has the command plus 0x10, then 01 and a sum: 03 + 62 + 01 = 66.
TEST_F(ChargerModelTest, WriteThenReadShowsTheWrittenValues) {
  const std::string nextRow = Row(0, {{0, 1, 1400}, {4, 1, 50}, {5, 2, 240}});
  const std::string anyRow = Row(2, {{2, 2, 319}});
  // Offsets count from the first byte of the reply. The stage write sends two stages of four
  // bytes; the 40 zeros are the other five, so the seven stages fill 28 bytes, 72 to 99.
  const WriteCase cases[] = {
      {"protection of profile 1 (45 C, 18 V, 10 h)", "850C5200013E0708FFFFFF000A000D", 26,
       "013E0708FFFFFF000A", "85036201660D"},
      {"general of profile 2", "850E510104B000C8001400FA0201C2000D", 15, "04B000C8001400FA0201C2",
       "85036101650D"},
      {"two stages of profile 2, the rest cleared", "850C53010205DC007805780032000D", 72,
       "05DC007805780032" + std::string(40, '0'), "85036301670D"},
      {"next-stage row 1 of profile 1", "851D540001" + nextRow + "000D", 125, nextRow,
       "85036401680D"},
      {"any-stage row 0 of profile 2, target stage 3 in the lead byte",
       "851D550100" + anyRow + "000D", 625, anyRow, "85036501690D"},
  };
  // The writes pile up in one model. The slices do not overlap, so an earlier case cannot disturb
  // a later one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(SameBytes(Ask(c.request), Hex(c.ack)));
    const Bytes expected = Hex(c.stored);
    EXPECT_TRUE(SameBytes(Slice(profiles(), c.offset, expected.size()), expected));
  }
}

// Many of these are framed correctly, so that only the named fault is left. The short general
// write has length 0x0D, right for its ten data bytes, but the command takes eleven. Row index 07
// is the eighth stage. Places 0 to 10 are eleven records, and 0x10E0 is 4320, one past the last
// place.
TEST_F(ChargerModelTest, MalformedRequestsGetNoAnswerAndChangeNothing) {
  const Bytes before = profiles();
  const struct {
    const char* name;
    std::string request;
  } cases[] = {
      {"unknown command", "850342AA000D"},
      {"read without AA", "850357AB000D"},
      {"read with a wrong length", "850457AA00000D"},
      {"general write one byte short", "850D510004B000C8001400FA0201000D"},
      {"profile number 2", "850C5202013E0708FFFFFF000A000D"},
      {"stage count beyond seven", "850C53000805DC007805780032000D"},
      {"stage count not matching the length", "850C53000305DC007805780032000D"},
      {"condition row for stage 8", "851D540007" + std::string(50, '0') + "000D"},
      {"block of eleven records", "850678AA0000000A0D"},
      {"block ending past the ring", "850678AA10D810E00D"},
      {"block backwards", "850678AA000900000D"},
      {"no end byte", "850357AA000E"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(Ask(c.request).empty()) << c.name;
  }
  EXPECT_TRUE(SameBytes(profiles(), before));
  // Also catches a write that happened to store the same values as before.
  EXPECT_EQ(model_.writeCount(), 0u);
}

// The second byte is the size less 3, as in 9 - 3 = 6. For 802 bytes that would be 799, which does
// not fit; the byte is then 0xFF and not the low byte 0x1F. The third is the command plus 0x10,
// except for 0x75.
TEST_F(ChargerModelTest, ReadRepliesHaveTheirLayouts) {
  const struct {
    const char* request;
    std::size_t size;
    std::uint8_t second;
    std::uint8_t third;
  } cases[] = {
      {"850350AA000D", 7, 0x04, 0x60},  {"850357AA000D", 9, 0x06, 0x67},
      {"850358AA000D", 21, 0x12, 0x68}, {"850359AA000D", 802, 0xFF, 0x69},
      {"850375AA000D", 7, 0x04, 0x00},  // the count's high byte stands in place of a command
  };
  for (const auto& c : cases) {
    const Bytes reply = Ask(c.request);
    ASSERT_EQ(reply.size(), c.size) << c.request;
    EXPECT_EQ(reply[1], c.second) << c.request;
    EXPECT_EQ(reply[2], c.third) << c.request;
    // The sum leaves out the lead byte and ends before the check byte itself.
    EXPECT_EQ(reply[reply.size() - 2], checksum(reply, 1, reply.size() - 2)) << c.request;
    EXPECT_EQ(reply.back(), kEndByte) << c.request;
  }
}

TEST_F(ChargerModelTest, RunTimeGrowsAMinutePerMinuteAndLogsEveryTenMinutes) {
  const auto start = model_.runTimeMinutes();
  // 144 records, half-way to the next: the older count run time / 10 matches the log.
  EXPECT_EQ(start / 10, 144u);
  model_.advanceSeconds(59.5);
  EXPECT_EQ(model_.runTimeMinutes(), start);
  model_.advanceSeconds(0.5);
  EXPECT_EQ(model_.runTimeMinutes(), start + 1);
  // With the minute above this makes five minutes, which carries the run time over a multiple of
  // ten and so adds record 145.
  model_.advanceSeconds(4 * 60);
  EXPECT_EQ(model_.log().written(), 145u);
  EXPECT_EQ(model_.runTimeMinutes() / 10, 145u);
  EXPECT_TRUE(SameBytes(Ask("850357AA000D"), runTimeReply(start + 5)));
}

TEST_F(ChargerModelTest, ReadingsFollowTheCharge) {
  const Bytes before = Ask("850358AA000D");
  model_.advanceSeconds(3 * 3600);
  // Compares the 16 bytes between the three leading and the two closing ones.
  EXPECT_NE(Slice(Ask("850358AA000D"), 3, 16), Slice(before, 3, 16));
  const auto r = model_.readings();
  EXPECT_GT(r[0], 1150);  // charger voltage above 11.5 V
  EXPECT_LT(r[0], 1600);
  EXPECT_GE(r[1], 0);
  EXPECT_LE(r[1], 1000);  // within the 10 A rating
}

// Decodes block replies of places [first, last] as the client does: drop 4 leading and 2
// closing bytes, then 12 bytes per record.
std::vector<LogRecord> ReadBlocks(ChargerModel& model, int first, int last) {
  std::vector<LogRecord> out;
  for (int start = first; start <= last; start += 10) {
    // A range includes both ends and holds at most ten records: places 0 to 24 become 0-9, 10-19
    // and 20-24, and the last reply has 6 + 12 * 5 = 66 bytes.
    const int end = std::min(start + 9, last);
    // A block request has no check byte; its length 6 covers the command, AA and the two places.
    Bytes request{0x85,
                  0x06,
                  0x78,
                  0xAA,
                  static_cast<std::uint8_t>(start >> 8),
                  static_cast<std::uint8_t>(start),
                  static_cast<std::uint8_t>(end >> 8),
                  static_cast<std::uint8_t>(end),
                  0x0D};
    const Bytes reply = model.reply(request);
    EXPECT_EQ(reply.size(), 6u + 12u * static_cast<std::size_t>(end - start + 1))
        << qlx::toHexText(request);
    for (std::size_t at = 4; at + 12 + 2 <= reply.size(); at += 12) {
      const auto v = [&](std::size_t i) {
        return static_cast<std::uint16_t>((reply[at + i] << 8) | reply[at + i + 1]);
      };
      out.push_back({v(0), v(2), v(4), v(6), v(8), v(10)});
    }
  }
  return out;
}

TEST(ChargerLog, StatusAndBlocksOfAnUnwrappedLog) {
  ChargerModel model(ModelConfig{6801, 25, false, false});
  EXPECT_TRUE(SameBytes(model.reply(Hex("850375AA000D")), logStatusReply(25, false)));
  // 0x0019 is 25 records and 00 means not wrapped. The places run from 0 to 24, the record numbers
  // from 1 to 25.
  EXPECT_TRUE(SameBytes(Slice(model.reply(Hex("850375AA000D")), 2, 3), Hex("001900")));
  const auto records = ReadBlocks(model, 0, 24);
  ASSERT_EQ(records.size(), 25u);
  for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i].number, i + 1);
}

// Places 102 to 4319 hold 4218 records and places 0 to 100 hold 101, together 4319 of the 4320
// places. In a wrapped ring N is the newest place, so the older records are read from N + 2 on.
// Record numbers are 16 bits wide; the cast lets 65535 be followed by 0.
TEST(ChargerLog, WrappedRingReadInTheClientsOrderIsChronological) {
  ChargerModel model(ModelConfig{6801, 100, true, false});
  const Bytes status = model.reply(Hex("850375AA000D"));
  EXPECT_TRUE(SameBytes(Slice(status, 2, 3), Hex("006401")));  // N = 100, wrapped
  auto records = ReadBlocks(model, 102, 4319);
  const auto head = ReadBlocks(model, 0, 100);
  records.insert(records.end(), head.begin(), head.end());
  ASSERT_EQ(records.size(), 4319u);  // place 101 is never read
  for (std::size_t i = 1; i < records.size(); ++i) {
    ASSERT_EQ(records[i].number, static_cast<std::uint16_t>(records[i - 1].number + 1))
        << "at read position " << i;
  }
  EXPECT_EQ(records.back().number, model.log().written() & 0xFFFF);  // place N is the newest
}

// Ten minutes bring one record, which moves the count from the last place, 4319, to 0 while the
// wrapped flag stays set.
TEST(ChargerLog, RingWritesOnAfterTime) {
  ChargerModel model(ModelConfig{6801, 4319, true, false});
  EXPECT_EQ(model.log().statusCount(), 4319);
  model.advanceSeconds(10 * 60);
  EXPECT_EQ(model.log().statusCount(), 0);
  EXPECT_TRUE(model.log().wrapped());
}

// This generation is silent to the status request 0x75 and the block request 0x78, and sends its
// log in one reply to 0x56.
TEST(ChargerLog, OlderGenerationStreamsTheWholeLogFromRecordOne) {
  ChargerModel model(ModelConfig{6801, 30, false, true});
  EXPECT_TRUE(model.reply(Hex("850375AA000D")).empty());
  EXPECT_TRUE(model.reply(Hex("850678AA000000090D")).empty());
  const Bytes runTime = model.reply(Hex("850357AA000D"));
  // The low byte comes first here, unlike in the status and the records.
  const auto minutes = static_cast<std::uint32_t>(runTime[3] | (runTime[4] << 8));
  const auto expected = minutes / 10;

  // What an older client does: drop 29 digits, then everything before the first "0001".
  std::string text = qlx::toHexText(model.reply(Hex("850356AA000D")));
  text.erase(0, 29);
  const auto first = text.find("0001");
  ASSERT_NE(first, std::string::npos);
  // The reply's head is 15 bytes, or 30 digits, so dropping 29 leaves one digit before record 1.
  EXPECT_EQ(first, 1u);
  text.erase(0, first);
  std::uint32_t records = 0;
  // A record is 24 digits; the 4 digits kept back are the check and end bytes, which must not be
  // read as a record.
  while (text.size() >= 24 + 4) {
    const auto number = std::stoul(text.substr(0, 4), nullptr, 16);
    EXPECT_EQ(number, records + 1);
    ++records;
    text.erase(0, 24);
  }
  EXPECT_EQ(records, expected);
}

TEST(ChargerLog, TheLoggedChargeHasBulkAbsorptionAndFloat) {
  ChargerModel model(ModelConfig{});
  const auto log = model.log().chronological();
  ASSERT_EQ(log.size(), 144u);
  // Bulk: constant current, voltage rising.
  EXPECT_EQ(log[1].current, log[5].current);
  EXPECT_LT(log[1].bat1V, log[20].bat1V);
  // Absorption at 14.4 V with the current falling, then float at 13.6 V and low current.
  std::size_t absorb = 0;
  while (absorb < log.size() && log[absorb].current >= log[0].current * 0.99) ++absorb;
  // absorb is now the first record whose current is below 99 % of the first one's. The checks
  // below read up to absorb + 3 and need the log to go on past it.
  ASSERT_LT(absorb + 8, log.size());
  EXPECT_NEAR(log[absorb + 2].bat1V, 1440, 3);
  EXPECT_GT(log[absorb + 1].current, log[absorb + 3].current);
  EXPECT_NEAR(log.back().bat1V, 1360, 3);
  EXPECT_LT(log.back().current, 50);
}

// Without a model number the model request gets no answer. With one it is sent high byte first:
// 6861 is 0x1ACD.
TEST(ChargerIdentity, ModelOptionDecidesTheModelReply) {
  ChargerModel silent(ModelConfig{std::nullopt, 0, false, false});
  EXPECT_TRUE(silent.reply(Hex("850350AA000D")).empty());
  ChargerModel big(ModelConfig{6861, 0, false, false});
  EXPECT_TRUE(SameBytes(Slice(big.reply(Hex("850350AA000D")), 3, 2), Hex("1ACD")));
  EXPECT_TRUE(SameBytes(Slice(big.reply(Hex("850359AA000D")), 4, 2), Hex("12C0")));
}

}  // namespace
}  // namespace qlx::sim
