#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "datalog/AmpHours.h"
#include "datalog/ChargeSummary.h"
#include "datalog/ChargeSummaryText.h"
#include "link/NumberText.h"
#include "sim/ChargerModel.h"

namespace qlx::test {
namespace {

LogTable tableOf(const std::vector<double>& volts, const std::vector<double>& amps) {
  LogTable table;
  table.resetToHeader();
  for (std::size_t k = 0; k < volts.size(); ++k) {
    const std::string v = fixedText(volts[k], 2);
    table.addRow(std::to_string(k + 1) + "\t" + v + "\t" + fixedText(amps[k], 2) + "\t" + v + "\t" +
                 v);
  }
  return table;
}

ChartData dataOf(const LogTable& table, const std::string& stamp = "Time: 04.05.2026 01:00") {
  return readChartData(table, cumulativeAmpHours(table), stamp, "");
}

// Twelve records ending at 01:00: constant current at 6 A (records 1-6), the current falls
// at 14.4 V (7-9), then float at 13.6 V (10-12).
LogTable smallCharge() {
  return tableOf({12.0, 12.5, 13.0, 13.5, 14.0, 14.4, 14.4, 14.4, 14.4, 13.6, 13.6, 13.6},
                 {6, 6, 6, 6, 6, 6, 3, 2, 1, 0.5, 0.5, 0.5});
}

TEST(PhaseSpans, RunFromMarkToMarkAsTheChartDrawsThem) {
  const struct {
    const char* name;
    LogTable table;
    std::vector<PhaseSpan> spans;
  } cases[] = {
      {"three phases", smallCharge(), {{"C.C.", 0, 5}, {"C.V.", 5, 8}, {"Float", 8, 11}}},
      {"the voltage never falls: C.V. to the end",
       tableOf(std::vector<double>(12, 14.4), {10, 10, 10, 10, 10, 10, 4, 4, 4, 4, 4, 4}),
       {{"C.C.", 0, 5}, {"C.V.", 5, 11}}},
      {"the current never falls: C.C. to the end",
       tableOf(std::vector<double>(10, 14.4), std::vector<double>(10, 5)),
       {{"C.C.", 0, 9}}},
      {"a fall of exactly 0.1 A is no mark",
       tableOf(std::vector<double>(10, 14.4), {5, 5, 5, 5, 4.9, 4.8, 4.7, 4.6, 4.5, 4.4}),
       {{"C.C.", 0, 9}}},
      {"nine records are not marked",
       tableOf({12, 13, 14, 14, 14, 13, 13, 13, 13}, {6, 6, 6, 3, 2, 1, 1, 1, 1}),
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(phaseSpans(dataOf(c.table)), c.spans);
  }
}

TEST(PhaseSpans, ARecordOnAMarkEndsThePhaseBeforeIt) {
  const auto spans = phaseSpans(dataOf(smallCharge()));
  const char* phases[] = {"C.C.", "C.C.", "C.C.", "C.C.",  "C.C.",  "C.C.",
                          "C.V.", "C.V.", "C.V.", "Float", "Float", "Float"};
  for (int k = 0; k < 12; ++k) EXPECT_EQ(phaseOfRecord(spans, k), phases[k]) << k;
  EXPECT_EQ(phaseOfRecord({}, 0), "");
}

void expectSpan(const ChargeSpan& s, const ChargeSpan& e) {
  SCOPED_TRACE(std::string(e.name));
  EXPECT_EQ(s.name, e.name);
  EXPECT_EQ(s.firstRecord, e.firstRecord);
  EXPECT_EQ(s.lastRecord, e.lastRecord);
  EXPECT_EQ(s.startMinute, e.startMinute);
  EXPECT_EQ(s.endMinute, e.endMinute);
  EXPECT_EQ(s.startMinuteOfDay, e.startMinuteOfDay);
  EXPECT_EQ(s.endMinuteOfDay, e.endMinuteOfDay);
  EXPECT_NEAR(s.ampHours, e.ampHours, 1e-5);
  EXPECT_NEAR(s.startVolts, e.startVolts, 1e-5);
  EXPECT_NEAR(s.startAmps, e.startAmps, 1e-5);
  EXPECT_NEAR(s.endVolts, e.endVolts, 1e-5);
  EXPECT_NEAR(s.endAmps, e.endAmps, 1e-5);
}

TEST(ChargeSummary, EachPhaseFromItsMarkToTheNextWithTheChargeItDelivered) {
  const ChargeSummary summary = summariseLog(smallCharge(), "Time: 04.05.2026 01:00");
  // The first record lies 110 minutes before 01:00, at 23:10 the day before. Amp-hours by the
  // trapezoid rule, a sixth of an hour between records:
  //   C.C.  5 intervals at 6 A                                  = 5 Ah
  //   C.V.  (6 + 3) / 2 + (3 + 2) / 2 + (2 + 1) / 2 = 8.5 A x 1/6 h
  //   Float (1 + 0.5) / 2 + 0.5 + 0.5              = 1.75 A x 1/6 h
  const ChargeSpan expected[] = {
      {"C.C.", 0, 5, 0, 50, 23 * 60 + 10, 0, 5.0, 12.0, 6, 14.4, 6},
      {"C.V.", 5, 8, 50, 80, 0, 30, 8.5 / 6, 14.4, 6, 14.4, 1},
      {"Float", 8, 11, 80, 110, 30, 60, 1.75 / 6, 14.4, 1, 13.6, 0.5},
  };
  ASSERT_EQ(summary.phases.size(), 3u);
  for (std::size_t p = 0; p < 3; ++p) expectSpan(summary.phases[p], expected[p]);
  ASSERT_TRUE(summary.total.has_value());
  expectSpan(*summary.total,
             {"total", 0, 11, 0, 110, 23 * 60 + 10, 60, 5.0 + 10.25 / 6, 12.0, 6, 13.6, 0.5});
}

TEST(ChargeSummary, ShortLogsHaveATotalButNoPhases) {
  const struct {
    const char* name;
    LogTable table;
    bool total;
    long long minutes;
    double ampHours;
  } cases[] = {
      {"no record", tableOf({}, {}), false, 0, 0},
      {"one record", tableOf({13}, {4}), true, 0, 0},
      {"two records", tableOf({13, 13}, {4, 2}), true, 10, 0.5},
      {"nine records", tableOf(std::vector<double>(9, 13), std::vector<double>(9, 3)), true, 80, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ChargeSummary s = summariseLog(c.table, "Time: 04.05.2026 01:00");
    EXPECT_TRUE(s.phases.empty());
    ASSERT_EQ(s.total.has_value(), c.total);
    if (!s.total) continue;
    EXPECT_EQ(s.total->durationMinutes(), c.minutes);
    EXPECT_NEAR(s.total->ampHours, c.ampHours, 1e-5);
  }
}

// The simulator's default charger (12 V, 10 A, a 100 Ah flooded battery) logs a day of 144
// records, one every ten minutes from the start of a charge (sim/ChargeCurve.cpp):
//   bulk, 10 A, for 100 Ah x (0.85 - 0.30) / 10 A = 5.5 h: records at 0 ... 320 minutes;
//   at 330 minutes absorption starts at 14.4 V with 10 A x exp(-t / 60 min), so the current
//   first falls by more than 0.1 A after the record at 330 minutes: the C.C. mark;
//   absorption lasts 60 min x ln 10 = 138.2 min, so at 470 minutes float starts at 13.6 V and
//   the charger voltage (battery voltage + 0.1 V x I / 10 A) falls after the record at
//   460 minutes: the C.V. mark;
//   float settles towards 0.2 A, 10 A x (0.02 + 0.08 x exp(-(t - 468.2 min) / 30 min)).
LogTable simulatorDefaultLog() {
  const sim::ChargerModel charger{sim::ModelConfig{}};
  LogTable table;
  table.resetToHeader();
  for (const sim::LogRecord& r : charger.log().chronological()) {
    table.addRow(std::to_string(r.number) + "\t" + fixedText(r.chargerV / 100.0, 2) + "\t" +
                 fixedText(r.current / 100.0, 2) + "\t" + fixedText(r.bat1V / 100.0, 2) + "\t" +
                 fixedText(r.bat2V / 100.0, 2));
  }
  return table;
}

TEST(ChargeSummary, TheSimulatorsDefaultLogByHand) {
  const LogTable table = simulatorDefaultLog();
  ASSERT_EQ(table.rowCount(), 1 + 144);
  const ChargeSummary s = summariseLog(table, "Time: 04.05.2026 14:30");
  ASSERT_EQ(s.phases.size(), 3u);
  const auto& cc = s.phases[0];
  const auto& cv = s.phases[1];
  const auto& fl = s.phases[2];

  // Times: the last record at 14:30, the first 1430 minutes earlier at 14:40.
  EXPECT_EQ(cc.firstRecord, 0);
  EXPECT_EQ(cc.lastRecord, 33);
  EXPECT_EQ(cv.lastRecord, 46);
  EXPECT_EQ(fl.lastRecord, 143);
  EXPECT_EQ(cc.durationMinutes(), 330);
  EXPECT_EQ(cv.durationMinutes(), 130);
  EXPECT_EQ(fl.durationMinutes(), 970);
  EXPECT_EQ(clockText(cc.startMinuteOfDay), "14:40");
  EXPECT_EQ(clockText(cc.endMinuteOfDay), "20:10");
  EXPECT_EQ(clockText(cv.endMinuteOfDay), "22:20");
  EXPECT_EQ(clockText(fl.endMinuteOfDay), "14:30");

  // Amp-hours. C.C.: 33 intervals at 10 A = 55 Ah. C.V.: the trapezoid sum of
  // 10 A x exp(-j / 6) at j = 0 ... 13, a sixth of an hour each. Float: from 1.15 A to
  // 0.95 A in the first interval, then 0.2 A for 960 minutes and the decay of 0.8 A with
  // 30 minutes, 0.175 + 3.2 + 0.4 x exp(-1.85 / 30) Ah. The ripple of 0.4 % and the rounding
  // to hundredths stay within the tolerance.
  double cvAh = 0;
  for (int j = 0; j < 13; ++j) cvAh += 10 * (std::exp(-j / 6.0) + std::exp(-(j + 1) / 6.0)) / 12;
  const double floatAh = 0.175 + 3.2 + 0.4 * std::exp(-1.85 / 30);
  EXPECT_NEAR(cc.ampHours, 55.0, 0.05);
  EXPECT_NEAR(cv.ampHours, cvAh, 0.05);
  EXPECT_NEAR(fl.ampHours, floatAh, 0.05);
  EXPECT_NEAR(s.total->ampHours, 55.0 + cvAh + floatAh, 0.1);

  // Voltages and currents: 12.2 V at rest + 0.1 V on the leads at 10 A; 14.4 V + 0.1 V;
  // 14.4 V + 0.1 V x 1.15 / 10; 13.6 V at 0.2 A.
  EXPECT_NEAR(cc.startVolts, 12.30, 0.005);
  EXPECT_NEAR(cc.startAmps, 10.0, 0.005);
  EXPECT_NEAR(cc.endVolts, 14.50, 0.01);
  EXPECT_NEAR(cc.endAmps, 10.0, 0.05);
  EXPECT_NEAR(cv.endVolts, 14.41, 0.01);
  EXPECT_NEAR(cv.endAmps, 10 * std::exp(-130 / 60.0), 0.01);
  EXPECT_NEAR(fl.endVolts, 13.60, 0.01);
  EXPECT_NEAR(fl.endAmps, 0.20, 0.01);

  // The phases cover the log: durations and amp-hours add up to the whole.
  EXPECT_EQ(cc.durationMinutes() + cv.durationMinutes() + fl.durationMinutes(),
            s.total->durationMinutes());
  EXPECT_NEAR(cc.ampHours + cv.ampHours + fl.ampHours, s.total->ampHours, 1e-4);
  EXPECT_EQ(cc.endMinute, cv.startMinute);
  EXPECT_EQ(cv.endMinute, fl.startMinute);
}

TEST(ChargeSummaryText, ATableWithALineAPhaseAndTheTotal) {
  EXPECT_EQ(summaryTable(summariseLog(smallCharge(), "Time: 04.05.2026 01:00")),
            "phase  records  start    end  hours    Ah  V start  A start  V end  A end\n"
            "C.C.       1-6  23:10  00:00   0:50  5.00    12.00     6.00  14.40   6.00\n"
            "C.V.       6-9  00:00  00:30   0:30  1.42    14.40     6.00  14.40   1.00\n"
            "Float     9-12  00:30  01:00   0:30  0.29    14.40     1.00  13.60   0.50\n"
            "total     1-12  23:10  01:00   1:50  6.71    12.00     6.00  13.60   0.50\n");
}

TEST(ChargeSummaryText, JsonHoldsEveryFieldOfEverySpan) {
  EXPECT_EQ(summaryJson(summariseLog(tableOf({}, {}), "Time: 04.05.2026 01:00")),
            R"({"phases":[],"total":null})");
  EXPECT_EQ(summaryJson(summariseLog(tableOf({13, 13.5}, {4, 2}), "Time: 04.05.2026 01:00")),
            R"({"phases":[],"total":{"phase":"total","first_record":1,"last_record":2,)"
            R"("start":"00:50","end":"01:00","start_minute":0,"end_minute":10,)"
            R"("duration_minutes":10,"amp_hours":0.500,"start_volts":13.00,"start_amps":4.00,)"
            R"("end_volts":13.50,"end_amps":2.00}})");
  const std::string phases = summaryJson(summariseLog(smallCharge(), "Time: 04.05.2026 01:00"));
  EXPECT_NE(phases.find(R"({"phase":"C.V.","first_record":6,"last_record":9,"start":"00:00")"),
            std::string::npos)
      << phases;
  EXPECT_NE(phases.find(R"("amp_hours":1.417)"), std::string::npos) << phases;
}

}  // namespace
}  // namespace qlx::test
