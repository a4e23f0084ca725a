#include <gtest/gtest.h>

#include "datalog/LogBlocks.h"
#include "link/Frame.h"
#include "tests/datalog/DataRig.h"

namespace qlx::test {
namespace {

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
      {"wrapped at the ring's last place", 4319, true, 432, {{0, {0, 9}}, {431, {4310, 4319}}}},
      {"a count beyond the ring", 5000, false, 432, {{431, {4310, 4319}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto plan = logBlockPlan(c.count, c.wrapped);
    ASSERT_EQ(plan.size(), c.blocks);
    for (const auto& [index, block] : c.some) EXPECT_EQ(plan[index], block) << index;
  }
}

TEST(LogBlockPlan, WrappedRingSkipsOnlyThePlaceAfterTheLatest) {
  std::vector<int> times(kLogPlaces, 0);
  for (const auto& b : logBlockPlan(100, true)) {
    for (int p = b.first; p <= b.last; ++p) ++times[static_cast<std::size_t>(p)];
  }
  for (int p = 0; p < kLogPlaces; ++p)
    EXPECT_EQ(times[static_cast<std::size_t>(p)], p == 101 ? 0 : 1) << p;
}

TEST(LogBlockRequest, CarriesBothPlacesAsFourDigits) {
  EXPECT_EQ(logBlockRequest(0, 9), "850678AA000000090D");
  EXPECT_EQ(logBlockRequest(10, 19), "850678AA000A00130D");
  EXPECT_EQ(logBlockRequest(20, 24), "850678AA001400180D");
}

TEST(LogStatus, CountAndWrapComeFromAReplyThatHoldsTheEndByte) {
  const struct {
    const char* reply;
    int count;
    bool wrapped;
  } cases[] = {
      {"8504001900000D", 25, false},
      {"8504006401000D", 100, true},
      {"8504001902000D", 25, false},  // any flag but 01 is no wrap
      {"8504001901", 0, false},       // no "0D": nothing is asked for
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    const LogStatus status = decodeLogStatus(c.reply);
    EXPECT_EQ(status.count, c.count);
    EXPECT_EQ(status.wrapped, c.wrapped);
  }
}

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
      {"framing only", "850288000000", 0},
      {"two records", "851A8802" + one + one + "000D", 2},
      {"a cut last record is dropped", "851A8802" + one + one.substr(0, 20) + "000D", 1},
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
  EXPECT_EQ(progressText(29, 100), "Download: 29% finished");
  EXPECT_EQ(progressText(1, 3), "Download: 33% finished");
  EXPECT_EQ(progressText(25, 25), "Download: 100% finished");
  EXPECT_EQ(downloadTimeLabel("17.12.2026", 14, 39), "Time: 17.12.2026 14:30");
  EXPECT_EQ(downloadTimeLabel("17.12.2026", 0, 5), "Time: 17.12.2026 00:00");
}

}  // namespace
}  // namespace qlx::test
