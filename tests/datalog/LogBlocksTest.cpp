/*
 * Checks how a log download is planned, requested and decoded. A count and a wrap flag, as decoded
 * from the status reply, become blocks of at most ten places; each block becomes a request, its
 * reply is cut into records, and a record becomes a table row. The tests share no state, and
 * several walk a table of cases. PrintTo stands in qlx, outside the test namespace, because
 * GoogleTest finds it through the namespace of its argument.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "datalog/LogBlocks.h"
#include "link/Frame.h"
#include "tests/datalog/DataRig.h"

namespace qlx {

// Failures name the places of a block instead of its bytes.
void PrintTo(const LogBlock& block, std::ostream* out) {
  *out << block.first << "-" << block.last;
}

namespace test {
namespace {

// Without a wrap the count is a number of records, so 25 gives places 0 to 24; with a wrap it is
// the latest place. For 100 wrapped, 101 is written over next and skipped: the 4218 places from
// 102 to 4319 make 422 blocks, the last with 8 places, and the 101 places from 0 to 100 make 11.
TEST(LogBlockPlan, ReadsEveryPlaceOnceInTheChargersOrder) {
  using At = std::pair<std::size_t, LogBlock>;  // a block and its place in the plan
  const struct {
    const char* name;
    int count;
    bool wrapped;
    std::size_t blocks;
    std::vector<At> some;
  } cases[] = {
      {"25 records", 25, false, 3, {{0, {0, 9}}, {1, {10, 19}}, {2, {20, 24}}}},
      {"10 records", 10, false, 1, {{0, {0, 9}}}},
      {"one record", 1, false, 1, {{0, {0, 0}}}},
      {"no record", 0, false, 0, {}},
      {"wrapped at 100: from 102 to the end, then 0 to 100",
       100,
       true,
       422 + 11,
       {{0, {102, 111}},
        {1, {112, 121}},
        {421, {4312, 4319}},
        {422, {0, 9}},
        {431, {90, 99}},
        {432, {100, 100}}}},
      // Place 0 is the one written over next, so the oldest record is at place 1.
      {"wrapped at the ring's last place", 4319, true, 432, {{0, {1, 10}}, {431, {4311, 4319}}}},
      {"wrapped one before the ring's last place",
       4318,
       true,
       432,
       {{0, {0, 9}}, {431, {4310, 4318}}}},
      {"a count beyond the ring", 5000, false, 432, {{431, {4310, 4319}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto plan = logBlockPlan(c.count, c.wrapped);
    // Ends the test on a wrong size, as the indexes below could then run past the plan.
    ASSERT_EQ(plan.size(), c.blocks);
    for (const auto& [index, block] : c.some) EXPECT_EQ(plan[index], block) << index;
  }
}

TEST(LogBlockPlan, WrappedRingIsReadOldestFirstWithoutThePlaceWrittenOverNext) {
  for (const int latest : {0, 1, 2, 9, 10, 100, 2000, 4309, 4310, 4317, 4318, 4319}) {
    SCOPED_TRACE(latest);
    const auto plan = logBlockPlan(latest, true);
    std::vector<int> places;
    for (const auto& b : plan) {
      ASSERT_LE(b.first, b.last);
      ASSERT_LE(b.last - b.first + 1, kRecordsPerBlock);
      ASSERT_GE(b.first, 0);
      ASSERT_LT(b.last, kLogPlaces);
      for (int p = b.first; p <= b.last; ++p) places.push_back(p);
    }
    // From the place after the one written over next, round the ring, to the latest.
    ASSERT_EQ(places.size(), static_cast<std::size_t>(kLogPlaces - 1));
    // For a latest place of 100, index 0 expects 102, index 4218 wraps to 0 and index 4318 ends on
    // 100.
    for (std::size_t i = 0; i < places.size(); ++i) {
      ASSERT_EQ(places[i], (latest + 2 + static_cast<int>(i)) % kLogPlaces) << i;
    }
    EXPECT_EQ(plannedRecords(plan), kLogPlaces - 1);
  }
}

TEST(LogBlockPlan, PlannedRecordsAreThePlacesTheBlocksAskFor) {
  const struct {
    int count;
    bool wrapped;
    int records;
  } cases[] = {
      {0, false, 0},       {1, false, 1},       {25, false, 25},
      {4320, false, 4320}, {5000, false, 4320}, {-3, false, 0},
      {100, true, 4319},   {4319, true, 4319},  {5000, true, 4319},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + (c.wrapped ? " wrapped" : ""));
    const auto plan = logBlockPlan(c.count, c.wrapped);
    // Summed from the blocks themselves, so plannedRecords is held against the plan as well as the
    // table.
    int asked = 0;
    for (const auto& b : plan) asked += b.last - b.first + 1;
    EXPECT_EQ(asked, c.records);
    EXPECT_EQ(plannedRecords(plan), c.records);
  }
}

// The places go out in hexadecimal: 10 and 19 become 000A and 0013.
TEST(LogBlockRequest, CarriesBothPlacesAsFourDigits) {
  EXPECT_EQ(logBlockRequest(0, 9), "850678AA000000090D");
  EXPECT_EQ(logBlockRequest(10, 19), "850678AA000A00130D");
  EXPECT_EQ(logBlockRequest(20, 24), "850678AA001400180D");
}

// The four digits after 8504 are the count in hexadecimal (0019 is 25, 10E0 is 4320), the next two
// the wrap flag. A rejected frame decodes to count 0 without a wrap, for which logBlockPlan gives
// no blocks.
TEST(LogStatus, CountAndWrapComeFromAReplyThatHoldsTheEndByte) {
  const struct {
    const char* reply;
    int count;
    bool wrapped;
  } cases[] = {
      {"8504001900000D", 25, false},
      {"8504006401000D", 100, true},
      {"8504001902000D", 0, false},  // a flag neither 00 nor 01: another request's frame
      {"850410E100000D", 0, false},  // a count beyond the ring: the same
      {"850410E000000D", 4320, false},
      {"8504601A910F0D", 0, false},  // the model's frame, of the status's size
      {"8504001901", 0, false},      // no "0D": nothing is asked for
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    const LogStatus status = decodeLogStatus(c.reply);
    EXPECT_EQ(status.count, c.count);
    EXPECT_EQ(status.wrapped, c.wrapped);
  }
}

// Eight digits lead the records and four close them, so twelve is the shortest framed reply. A
// malformed reply gives no value, whereas an empty one gives a value with no records.
TEST(BlockRecords, CutsTheRecordsOutOfTheirFraming) {
  const std::string one = LogCharger::Record(1, 0);
  const struct {
    const char* name;
    std::string reply;
    std::optional<std::size_t> records;
  } cases[] = {
      {"no answer", "", 0},
      {"one digit", "8", std::nullopt},
      {"eleven digits", "85188802000", std::nullopt},
      {"framing only", "85028800000D", 0},
      {"two records", "851A8802" + one + one + "000D", 2},
      // A reply that is not whole records between its framing is no block at all.
      {"a cut last record", "851A8802" + one + one.substr(0, 20) + "000D", std::nullopt},
      {"no closing byte", "851A8802" + one + one + "0000", std::nullopt},
      {"noise before it", "7F851A8802" + one + one + "000D", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto records = blockRecords(c.reply);
    ASSERT_EQ(records.has_value(), c.records.has_value());
    if (records) {
      ASSERT_EQ(records->size(), *c.records);
      for (const auto& r : *records) EXPECT_EQ(r, one);
    }
  }
}

// After the number, the fields are hexadecimal hundredths: 0546 is 1350, shown as 13.50. FFFF
// comes out as 0.00, and the last field has no column in the row. Four digits are the number's
// minimum, so 12345 keeps all five.
TEST(LogRecordRow, NumberWithFourDigitsThenTheValuesWithTwoDecimals) {
  const struct {
    int number;
    const char* record;
    const char* row;
  } cases[] = {
      {1, "0001054600E6050004FB0000", "0001\t13.50\t2.30\t12.80\t12.75"},
      {25, "0019FFFF0000FFFF00010000", "0025\t0.00\t0.00\t0.00\t0.01"},
      {12345, "3039054600E6050004FBFFFF", "12345\t13.50\t2.30\t12.80\t12.75"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(logRecordRow(c.number, c.record), c.row);
  }
  EXPECT_EQ(recordNumber("0019FFFF0000FFFF00010000"), 25);
}

TEST(DownloadLabels, ProgressRoundsDownAndTheTimeToTenMinutes) {
  EXPECT_EQ(progressText(37, 100), "Download: 37% finished");
  // Guards the rounding: 0.29 times 100 falls just below 29 in double arithmetic and would be cut
  // to 28.
  EXPECT_EQ(progressText(29, 100), "Download: 29% finished");
  EXPECT_EQ(progressText(1, 3), "Download: 33% finished");
  EXPECT_EQ(progressText(25, 25), "Download: 100% finished");
  EXPECT_EQ(downloadTimeLabel("17.12.2026", 14, 39), "Time: 17.12.2026 14:30");
  EXPECT_EQ(downloadTimeLabel("17.12.2026", 0, 5), "Time: 17.12.2026 00:00");
}

}  // namespace
}  // namespace test
}  // namespace qlx
