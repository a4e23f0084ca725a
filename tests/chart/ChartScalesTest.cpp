/*
 * Checks the calculations behind the chart without drawing: scale limits and label steps, record
 * times, phase ends, and the reading of damaged cells. Scale cases fill the chart data directly,
 * which allows any amp-hour total; phase and cell cases go through a log table, so text parsing
 * takes part. Expected values are literal numbers, apart from the phase ends of the shared
 * realistic charge.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "datalog/ChartModel.h"
#include "link/NumberText.h"
#include "tests/chart/ChartLogs.h"

namespace qlx::test {
namespace {

// Only the final amp-hour value differs from zero. volts must not be empty, since back() needs an
// element.
ChartData spread(std::vector<float> volts, std::vector<float> amps, float lastAmpHours) {
  ChartData data;
  data.volts = std::move(volts);
  data.amps = std::move(amps);
  // Takes the size from data.volts, because the parameter has been moved from.
  data.ampHours.assign(data.volts.size(), 0.0f);
  data.ampHours.back() = lastAmpHours;
  return data;
}

// Expected values are in the order of the checks below: divisions, voltage limits, current limits,
// amp-hour top, then the two label steps. For 37.4 Ah the top is 37 + 1 = 38, raised to 40 to
// divide by 5. For 2.5 Ah it is 2 + 1 = 3; rounding the half up would give 4, raised to 6 for
// three divisions.
TEST(ChartScalesTest, DivisionsAndScalesFollowTheLog) {
  struct Case {
    const char* name;
    ChartData data;
    ChartScales expected;
  };
  const Case cases[] = {
      {"a 12 V charge", spread({12.2f, 14.6f}, {0.5f, 20.3f}, 37.4f), {5, 11, 16, 0, 25, 40, 5, 8}},
      {"a voltage range of 30", spread({0.8f, 28.7f}, {1, 2}, 0), {15, 0, 30, 0, 15, 15, 1, 1}},
      {"a range of 21", spread({2.0f, 21.4f}, {1, 2}, 0), {11, 1, 23, 0, 11, 11, 1, 1}},
      {"a range of 100", spread({0.5f, 99.4f}, {1, 2}, 0), {13, 0, 104, 0, 13, 13, 1, 1}},
      {"currents off the grid",
       spread({12.2f, 14.6f}, {5.4f, 9.8f}, 3),
       {5, 11, 16, 4, 14, 5, 3, 1}},
      {"nothing but zeros", spread({0, 0}, {0, 0}, 0), {1, 0, 1, 0, 1, 1, 1, 1}},
      {"all above 100 V", spread({120.0f, 130.0f}, {1, 2}, 0), {16, 99, 131, 0, 16, 16, 1, 1}},
      {"halves of amp-hours go to even",
       spread({12, 13}, {1, 2}, 2.5f),
       {3, 11, 14, 0, 3, 3, 1, 1}},
      // A discharge ends below zero; the top stays at one division per amp-hour.
      {"negative amp-hours", spread({12, 13}, {-5, -4}, -7.5f), {3, 11, 14, 0, 3, 3, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ChartScales s = computeScales(c.data);
    EXPECT_EQ(s.divisions, c.expected.divisions);
    EXPECT_EQ(s.vBot, c.expected.vBot);
    EXPECT_EQ(s.vTop, c.expected.vTop);
    EXPECT_EQ(s.iBot, c.expected.iBot);
    EXPECT_EQ(s.iTop, c.expected.iTop);
    EXPECT_EQ(s.aTop, c.expected.aTop);
    EXPECT_EQ(s.currentLabelStep, c.expected.currentLabelStep);
    EXPECT_EQ(s.ampHourLabelStep, c.expected.ampHourLabelStep);
  }
}

// Record k lies (records - 1 - k) * 10 minutes before the last. For 144 records that is 1430
// minutes, and 870 - 1430 = -560 wraps to 880, which is 14:40. With 4320 records the result must
// wrap over many days.
TEST(ChartScalesTest, RecordsLieTenMinutesApartEndingAtTheLastRecordsTime) {
  const struct {
    int last;
    int records;
    int k;
    long long before;
    int minuteOfDay;
  } cases[] = {
      {14 * 60 + 30, 1, 0, 0, 14 * 60 + 30},
      {14 * 60 + 30, 5, 0, 40, 14 * 60 - 10},
      {15, 5, 0, 40, 23 * 60 + 35},  // over midnight
      {15, 5, 3, 10, 5},
      {14 * 60 + 30, 144, 0, 1430, 14 * 60 + 40},  // a day less ten minutes
      {0, 4320, 0, 43190, 10},                     // thirty days less ten minutes
      {0, 4320, 4319, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.records) + " records, k = " + std::to_string(c.k));
    EXPECT_EQ(minutesBeforeLast(c.records, c.k), c.before);
    EXPECT_EQ(recordMinuteOfDay(c.last, c.records, c.k), c.minuteOfDay);
  }
}

// Values out of range wrap into a day: 25:70 is 1570 minutes, less 1440 leaves 130, or 02:10. A
// stamp shorter than five characters counts as midnight.
TEST(ChartScalesTest, TheTimeOfTheLastRecordComesFromTheStampsLastFiveCharacters) {
  struct Case {
    const char* stamp;
    int minute;
  };
  const Case cases[] = {
      {"Time: 2026-05-04 14:30", 14 * 60 + 30},
      {"Time: 17.12.2026 00:15", 15},
      {"Time :", 0},           // before any log: no time there
      {"Time: yesterday", 0},  // text where the time should be
      {"", 0},
      {"Time: x 25:70", 2 * 60 + 10},  // a damaged stamp still gives a time of day
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stamp);
    EXPECT_EQ(lastMinuteOfDay(c.stamp), c.minute);
  }
  EXPECT_EQ(clockText(0), "00:00");
  EXPECT_EQ(clockText(23 * 60 + 5), "23:05");
}

// A mark is the index of the last record before a fall, so a current that drops at index 5 ends
// its phase at 4. The voltage is examined only once that end is found.
TEST(ChartScalesTest, PhaseMarksEndEachPhaseAtTheRecordBeforeTheFirstFall) {
  auto flat = [](int n) {
    return Records(std::vector<double>(n, 14.4), std::vector<double>(n, 10.0));
  };
  // Lowers the current from index k to the end, so the fall is a lasting step.
  auto withCurrentFallAt = [&](int n, int k, double to) {
    auto records = flat(n);
    for (int i = k; i < n; ++i) records[i].amps = fixedText(to, 2);
    return records;
  };
  struct Case {
    const char* name;
    std::vector<Record> records;
    std::optional<int> cc;
    std::optional<int> cv;
  };
  auto nineRecords = realisticCharge();
  // Keeps index 8, where the current already falls to 8.20, so the missing mark is due to the
  // record count alone.
  nineRecords.resize(9);
  auto tenRecords = withCurrentFallAt(10, 5, 8.0);
  // The limit itself is no fall. In single precision 10 - 9.9 comes out just above 0.1, in double
  // precision just below, so this case depends on the exact currents.
  auto exactTenth = withCurrentFallAt(12, 4, 9.9);
  auto justOver = withCurrentFallAt(12, 4, 9.89);
  auto risingAgain = withCurrentFallAt(12, 4, 8.0);
  // The voltage changes after the current's fall, but upwards, which must not end the second
  // phase.
  for (int i = 8; i < 12; ++i) risingAgain[i].volts = "14.50";
  const Case cases[] = {
      {"a realistic charge", realisticCharge(), kChargeCcEnd, kChargeCvEnd},
      {"nine records", nineRecords, std::nullopt, std::nullopt},
      {"ten records", tenRecords, 4, std::nullopt},
      {"the current never falls", flat(12), std::nullopt, std::nullopt},
      {"a fall of exactly 0.1", exactTenth, std::nullopt, std::nullopt},
      {"a fall just over 0.1", justOver, 3, std::nullopt},
      {"the voltage only rises after C.C.", risingAgain, 3, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PhaseMarks marks = findPhaseMarks(dataOf(c.records));
    EXPECT_EQ(marks.constantCurrentEnd, c.cc);
    EXPECT_EQ(marks.constantVoltageEnd, c.cv);
  }
}

// Current and voltage both drop at index 6. The search for a voltage fall starts from that
// record's own 13.60 V, which then stays level, so no second mark appears.
TEST(ChartScalesTest, AFallInVoltageAtTheRecordThatEndsConstantCurrentIsNotCountedTwice) {
  auto records = Records(std::vector<double>(12, 14.4), std::vector<double>(12, 10.0));
  for (int i = 6; i < 12; ++i) records[i] = {"13.60", "2.00"};
  const PhaseMarks marks = findPhaseMarks(dataOf(records));
  EXPECT_EQ(marks.constantCurrentEnd, 5);
  EXPECT_EQ(marks.constantVoltageEnd, std::nullopt);
}

// A bad cell becomes zero instead of dropping its record, so the lists keep equal lengths and
// positions.
TEST(ChartScalesTest, CellsThatAreNoNumbersReadAsZero) {
  const ChartData data = dataOf({{"12.50", "abc"}, {"x", "3.00"}});
  EXPECT_EQ(data.volts, (std::vector<float>{12.5f, 0.0f}));
  EXPECT_EQ(data.amps, (std::vector<float>{0.0f, 3.0f}));
  EXPECT_EQ(data.ampsExact, (std::vector<double>{0.0, 3.0}));
}

// 3e38 is close to the largest float, so further arithmetic could overflow to infinity. Holding
// volts and amps within 1000 either way keeps the amp-hours finite and the divisions and label
// step positive.
TEST(ChartScalesTest, ValuesBeyondAnyChargerAreHeldSoTheScalesStayCountable) {
  const ChartData data =
      dataOf({{"-3000000000", "1"}, {"3e38", "3e38"}, {"13.00", "-1e30"}, {"13.00", "2.00"}});
  for (const float v : data.volts) EXPECT_LE(std::abs(v), 1000.0f);
  for (const float a : data.amps) EXPECT_LE(std::abs(a), 1000.0f);
  for (const float ah : data.ampHours) EXPECT_TRUE(std::isfinite(ah));
  const ChartScales s = computeScales(data);
  EXPECT_LE(s.vTop, 2002.0f);
  EXPECT_GT(s.divisions, 0);
  EXPECT_GT(s.ampHourLabelStep, 0);
}

}  // namespace
}  // namespace qlx::test
