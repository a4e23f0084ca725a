/*
 * Checks how a log becomes dated CSV or JSON: the time stamp is read as the moment of the last
 * record, earlier records are dated back from it in steps of ten minutes, and amp-hours and phase
 * are added to each. The pieces are tested first (stamp, date order, minute arithmetic, JSON text,
 * file reading), then the export that joins them. The export tests get their log through
 * readLogFile, so a fault in reading shows up there as well.
 */
#include <gtest/gtest.h>

#include "datalog/JsonText.h"
#include "datalog/LogDate.h"
#include "datalog/LogExport.h"
#include "datalog/ReadLogFile.h"
#include "link/NumberText.h"
#include "tests/support/CommaLocales.h"
#include "tests/support/FixedCalendar.h"

namespace qlx::test {
namespace {

// Turns a missing moment into the text "none", so the tables can list refusals beside dates.
std::string iso(const std::optional<CalendarTime>& t) {
  return t ? isoDateTime(*t) : "none";
}

// The given order matters where the stamp itself leaves it open: 05/04/26 is 4 May or 5 April. A
// four-digit number in front is the year, and a 17 cannot be a month, so those stamps read the
// same against the given order. Two-digit years fall in this century. Days that do not exist, a
// missing year and a three-digit year give no moment, while an unreadable time counts as midnight.
TEST(LogDate, TheLastRecordsMomentFromTheTimeStamp) {
  using enum DateOrder;
  const struct {
    const char* stamp;
    DateOrder order;
    const char* moment;
  } cases[] = {
      {"Time: 2026-05-04 14:30", MonthDayYear, "2026-05-04T14:30:00"},
      {"Time: 17.12.2026 00:10", DayMonthYear, "2026-12-17T00:10:00"},
      {"Time: 05/04/26 14:30", MonthDayYear, "2026-05-04T14:30:00"},
      {"Time: 05/04/26 14:30", DayMonthYear, "2026-04-05T14:30:00"},
      {"Time: 17/12/26 14:30", MonthDayYear, "2026-12-17T14:30:00"},  // 17 is no month
      {"Time: 12/17/2026 14:30", DayMonthYear, "2026-12-17T14:30:00"},
      {"Time: 33/11/22 09:05", YearMonthDay, "2033-11-22T09:05:00"},
      {"Time: 29.02.2024 23:50", DayMonthYear, "2024-02-29T23:50:00"},
      {"Time: 29.02.2026 23:50", DayMonthYear, "none"},
      {"Time: 17.13.2026 10:00", DayMonthYear, "none"},
      {"Time: 17.12 10:00", DayMonthYear, "none"},
      {"Time: 17.12.202 10:00", DayMonthYear, "none"},
      {"Time: 17.12.2026 xx:yy", DayMonthYear, "2026-12-17T00:00:00"},  // as the chart reads it
      {"Time :", MonthDayYear, "none"},
      {"", MonthDayYear, "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stamp);
    EXPECT_EQ(iso(lastRecordTime(c.stamp, c.order)), c.moment);
  }
}

// A calendar whose short date form is given.
class FormCalendar : public FixedCalendar {
 public:
  using Form = std::string (*)(const CalendarTime&);
  // Form is a plain function pointer, so the lambdas passed in cannot capture anything.
  explicit FormCalendar(Form form) : form_(form) {}
  std::string shortDate(const CalendarTime& t) const override { return form_(t); }

 private:
  Form form_;
};

// The order has to come from the text shortDate returns, with or without a four-digit year. A text
// without numbers falls back to month, day, year.
TEST(LogDate, TheShortDateOrderIsReadOffTheCalendar) {
  const struct {
    const char* name;
    FormCalendar::Form form;
    DateOrder order;
  } cases[] = {
      {"dd.mm.yyyy", [](const CalendarTime& t) { return FixedCalendar{}.shortDate(t); },
       DateOrder::DayMonthYear},
      {"yyyy-mm-dd",
       [](const CalendarTime& t) {
         return std::to_string(t.year) + "-" + twoDigits(t.month) + "-" + twoDigits(t.day);
       },
       DateOrder::YearMonthDay},
      {"mm/dd/yy",
       [](const CalendarTime& t) {
         // The year shrinks to two digits, 2026 to 26, so its length no longer tells it from day
         // and month.
         return twoDigits(t.month) + "/" + twoDigits(t.day) + "/" + twoDigits(t.year % 100);
       },
       DateOrder::MonthDayYear},
      {"no date", [](const CalendarTime&) { return std::string("today"); },
       DateOrder::MonthDayYear},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shortDateOrder(FormCalendar(c.form)), c.order);
  }
}

// Mostly steps back, as the export dates records from the last one. -1430 is a day less ten
// minutes, so 14:30 on 4 May becomes 14:40 on 3 May; -43190 is 30 * 1440 less ten. The 2024 case
// passes through 29 February.
TEST(LogDate, MinutesMoveAcrossDaysMonthsAndYears) {
  const struct {
    CalendarTime from;
    long long minutes;
    const char* to;
  } cases[] = {
      {{2026, 5, 4, 0, 15, 0}, -40, "2026-05-03T23:35:00"},
      {{2026, 5, 4, 14, 30, 0}, -1430, "2026-05-03T14:40:00"},
      {{2024, 3, 1, 0, 5, 0}, -10, "2024-02-29T23:55:00"},
      {{2026, 1, 1, 0, 0, 0}, -10, "2025-12-31T23:50:00"},
      {{2026, 12, 31, 23, 50, 0}, 10, "2027-01-01T00:00:00"},
      {{2026, 5, 4, 0, 0, 0}, -43190, "2026-04-04T00:10:00"},  // thirty days less ten minutes
      {{2026, 5, 4, 8, 0, 0}, 0, "2026-05-04T08:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    EXPECT_EQ(isoDateTime(addMinutes(c.from, c.minutes)), c.to);
  }
}

TEST(JsonText, StringsAreEscapedAndAlwaysValidUtf8) {
  // The literals are split after some bytes because a hex escape takes in every hex digit that
  // follows: "\xBC" and "f" written together would be one escape. Each byte that is not part of
  // valid UTF-8 becomes its own replacement character, so a cut two-byte sequence gives two and a
  // surrogate three.
  const struct {
    const char* name;
    // A std::string built with its length, since a char pointer would end at the zero byte.
    std::string text;
    std::string json;
  } cases[] = {
      {"plain", "pack 7", "\"pack 7\""},
      {"quotes and backslashes", "a \"b\" \\ c", "\"a \\\"b\\\" \\\\ c\""},
      {"line ends and tabs", "a\r\n\tb", "\"a\\u000d\\u000a\\u0009b\""},
      {"other control characters", std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
      {"a zero byte", std::string("a\0b", 3), "\"a\\u0000b\""},
      {"UTF-8 stays",
       "Pr\xC3\xBC"
       "f \xE2\x82\xAC \xF0\x9F\x94\x8B",
       "\"Pr\xC3\xBC"
       "f \xE2\x82\xAC \xF0\x9F\x94\x8B\""},
      {"a stray byte",
       "a\xFF"
       "b",
       "\"a\xEF\xBF\xBD"
       "b\""},
      {"a cut sequence", "\xE2\x82", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"an overlong sequence", "\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"a surrogate", "\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(jsonString(c.text), c.json);
  }
  EXPECT_EQ(jsonNumber(12.3, 2), "12.30");
  EXPECT_EQ(jsonNumber(-0.5, 2), "-0.50");
  // Rounds to zero and loses its minus sign as well.
  EXPECT_EQ(jsonNumber(-0.001, 2), "0.00");
  // JSON has no way to write infinity, so zero stands in for it.
  EXPECT_EQ(jsonNumber(1.0 / 0.0, 2), "0.00");
}

// The five-column header of a saved log, with its line end. A dated log has eight columns and its
// own header line.
const std::string kHeader = "record,chr volt,curr,bat1 volt,bat2 volt\r\n";

TEST(ReadLogFile, ReadsAsOpenDoes) {
  const struct {
    const char* name;
    std::string text;
    // Empty when the text has to be read; otherwise the exact message.
    std::optional<std::string> error;
    std::string label;
    std::string description;
    std::vector<std::string> rows;  // tab-separated, as the table holds them
  } cases[] = {
      {"a saved log",
       "FileType: QLX-Log\r\nTime: 04.05.2026 14:30\r\nDesc: bench 3\r\n" + kHeader +
           "1,13.50,2.30,12.80,12.75\r\n2,13.60,2.10,12.90,12.85\r\n",
       std::nullopt,
       "Time: 04.05.2026 14:30",
       "bench 3",
       {"1\t13.50\t2.30\t12.80\t12.75", "2\t13.60\t2.10\t12.90\t12.85"}},
      {"numbers as the file has them, without leading zeros; 0 and text dropped",
       "Old QLX-Log\r\nTime: 1 10:00\r\nDesc: \r\n" + kHeader +
           "0007,1,2,3,4\r\n0,1,2,3,4\r\nx,1,2,3,4\r\n12.5,1,2,3,4\r\n",
       std::nullopt,
       "Time: 1 10:00",
       "",
       {"7\t1\t2\t3\t4", "12.5\t1\t2\t3\t4"}},
      {"a quoted description with a comma",
       "FileType: QLX-Log\r\nTime: 1 10:00\r\n\"Desc: a, b\"\r\n" + kHeader + "1,1,2,3,4\r\n",
       std::nullopt,
       "Time: 1 10:00",
       "a, b",
       {"1\t1\t2\t3\t4"}},
      {"an older unquoted description with a comma keeps it",
       "FileType: QLX-Log\r\nTime: 1 10:00\r\nDesc: a,b\r\n" + kHeader + "1,1,2,3,4\r\n",
       std::nullopt,
       "Time: 1 10:00",
       "a,b",
       {"1\t1\t2\t3\t4"}},
      {"no log",
       "a,b,c\r\n",
       "File Type Error! Line 1 is neither \"FileType: QLX-Log\" nor a dated log's header.",
       "",
       "",
       {}},
      {"a log saved with dates and times",
       "time,record,charger_volts,current_amps,bat1_volts,bat2_volts,amp_hours,phase\r\n"
       "2026-05-04T14:20:00,1,13.50,2.30,12.80,12.75,0.000,C.C.\r\n"
       "2026-05-04T14:30:00,2,13.60,2.10,12.90,12.85,0.367,C.C.\r\n",
       std::nullopt,
       "Time: 2026-05-04 14:30",
       "",
       {"1\t13.50\t2.30\t12.80\t12.75", "2\t13.60\t2.10\t12.90\t12.85"}},
      {"a dated log that ends inside a record",
       "time,record,charger_volts,current_amps,bat1_volts,bat2_volts,amp_hours,phase\r\n"
       "2026-05-04T14:20:00,1,13.50\r\n",
       "Input past end of file: the last record, ending on line 2, has 3 of its 8 fields.",
       "",
       "",
       {}},
      {"empty", "", "Input past end of file: the file is empty.", "", "", {}},
      {"ends inside a record",
       "FileType: QLX-Log\r\nTime: 1 10:00\r\nDesc: d\r\n" + kHeader + "1,1,2\r\n",
       "Input past end of file: the last record, ending on line 5, has 3 of its 5 fields.",
       "",
       "",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const auto log = readLogFile(c.text, &error);
    // Stops here if a log was read where an error is due or the other way round, since the lines
    // below rely on one or the other being there.
    ASSERT_EQ(log.has_value(), !c.error.has_value());
    if (!log) {
      EXPECT_EQ(error, *c.error);
      continue;
    }
    EXPECT_EQ(log->timeLabel, c.label);
    EXPECT_EQ(log->description, c.description);
    ASSERT_EQ(log->table.rowCount(), static_cast<int>(1 + c.rows.size()));
    EXPECT_EQ(log->table.row(0)[0], "record");
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
      // Row 0 is the header, so expected row r sits at r + 1.
      const LogTable::Row& row = log->table.row(static_cast<int>(r) + 1);
      EXPECT_EQ(row[0] + "\t" + row[1] + "\t" + row[2] + "\t" + row[3] + "\t" + row[4], c.rows[r]);
    }
  }
}

// Twelve records ending at 00:40 on 4 May: constant current, a falling current, float.
LoadedLog smallLog(const std::string& stamp = "Time: 04.05.2026 00:40") {
  std::string text = "FileType: QLX-Log\r\n" + stamp + "\r\nDesc: bench \"3\"\r\n" + kHeader;
  const char* records[] = {
      "12.00,6.00,11.90,11.80", "12.50,6.00,12.40,12.30", "13.00,6.00,12.90,12.80",
      "13.50,6.00,13.40,13.30", "14.00,6.00,13.90,13.80", "14.40,6.00,14.30,14.20",
      "14.40,3.00,14.30,14.20", "14.40,2.00,14.30,14.20", "14.40,1.00,14.30,14.20",
      "13.60,0.50,13.50,13.40", "13.60,0.50,13.50,13.40", "13.60,0.50,13.50,13.40"};
  int number = 1;
  for (const char* r : records) text += std::to_string(number++) + "," + r + "\r\n";
  std::string error;
  // value() throws if the text is refused, so a test cannot go on with a log that was not read.
  return readLogFile(text, &error).value();
}

// Twelve records ten minutes apart put the first 110 minutes before 00:40, at 22:50 the day
// before. Amp-hours add the mean of two neighbouring currents times a sixth of an hour: five steps
// at 6 A give 5, and the step from 6 A to 3 A adds 4.5 / 6 = 0.75, making 5.75. Record 6 has
// reached 14.40 V but still draws 6 A, so it counts as C.C.; the phase turns to C.V. as the
// current falls.
TEST(LogExport, EveryRecordWithItsMomentAmpHoursAndPhase) {
  const auto rows = exportRows(smallLog(), DateOrder::DayMonthYear);
  ASSERT_TRUE(rows.has_value());
  ASSERT_EQ(rows->size(), 12u);
  const struct {
    std::size_t k;
    const char* time;
    double volts;
    double amps;
    double ampHours;
    const char* phase;
  } cases[] = {
      {0, "2026-05-03T22:50:00", 12.0, 6, 0, "C.C."},
      {5, "2026-05-03T23:40:00", 14.4, 6, 5, "C.C."},
      {6, "2026-05-03T23:50:00", 14.4, 3, 5.75, "C.V."},
      {7, "2026-05-04T00:00:00", 14.4, 2, 5.75 + 2.5 / 6, "C.V."},
      {8, "2026-05-04T00:10:00", 14.4, 1, 5 + 8.5 / 6, "C.V."},
      {11, "2026-05-04T00:40:00", 13.6, 0.5, 5 + 10.25 / 6, "Float"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    const ExportRow& r = (*rows)[c.k];
    EXPECT_EQ(isoDateTime(r.time), c.time);
    EXPECT_EQ(r.record, static_cast<double>(c.k + 1));
    EXPECT_DOUBLE_EQ(r.chargerVolts, c.volts);
    EXPECT_DOUBLE_EQ(r.amps, c.amps);
    // In this log battery 1 reads 0.1 V below the charger in every record, so one figure serves
    // for both checks.
    EXPECT_DOUBLE_EQ(r.bat1Volts, c.volts - 0.1);
    EXPECT_NEAR(r.ampHours, c.ampHours, 1e-5);
    EXPECT_EQ(r.phase, c.phase);
  }
}

// The header takes index 0, so index k is record k. Record 8 has 5.75 + 2.5 / 6 amp-hours, written
// as 6.167; the lines carry no line end.
TEST(LogExport, CsvHasAHeaderAndALineARecord) {
  const auto lines = exportLines(smallLog(), DateOrder::DayMonthYear, ExportFormat::Csv);
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->size(), 13u);
  EXPECT_EQ((*lines)[0],
            "time,record,charger_volts,current_amps,bat1_volts,bat2_volts,amp_hours,phase");
  EXPECT_EQ((*lines)[1], "2026-05-03T22:50:00,1,12.00,6.00,11.90,11.80,0.000,C.C.");
  EXPECT_EQ((*lines)[8], "2026-05-04T00:00:00,8,14.40,2.00,14.30,14.20,6.167,C.V.");
  EXPECT_EQ((*lines)[12], "2026-05-04T00:40:00,12,13.60,0.50,13.50,13.40,6.708,Float");
}

// Fourteen lines: the opening with stamp and description, twelve records and the closing brackets.
// Joined in order they form one JSON object.
TEST(LogExport, JsonHasTheStampTheDescriptionAndARecordALine) {
  const auto lines = exportLines(smallLog(), DateOrder::DayMonthYear, ExportFormat::Json);
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->size(), 14u);
  EXPECT_EQ((*lines)[0],
            R"({"time_stamp":"Time: 04.05.2026 00:40","description":"bench \"3\"","records":[)");
  EXPECT_EQ((*lines)[1],
            R"({"time":"2026-05-03T22:50:00","record":1,"charger_volts":12.00,)"
            R"("current_amps":6.00,"bat1_volts":11.90,"bat2_volts":11.80,"amp_hours":0.000,)"
            R"("phase":"C.C."},)");
  // The last record has no comma after it, because JSON does not allow one before the closing
  // bracket.
  EXPECT_TRUE((*lines)[12].ends_with(R"("phase":"Float"})")) << (*lines)[12];
  EXPECT_EQ((*lines)[13], "]}");
}

// A decimal comma would split a number into two CSV fields and make the JSON invalid, so the lines
// must be equal under every locale tried.
TEST(LogExport, ACommaLocaleChangesNoByte) {
  std::string why;
  ASSERT_TRUE(provideTestLocales(&why)) << why;
  // Read before any locale is set, so the comparison concerns the export alone.
  const LoadedLog log = smallLog();
  // Builds the lines anew at each call, under the locale in force at that moment, CSV first and
  // then JSON.
  auto results = [&] {
    std::vector<std::string> out;
    for (auto format : {ExportFormat::Csv, ExportFormat::Json}) {
      const auto lines = exportLines(log, DateOrder::DayMonthYear, format);
      if (lines) out.insert(out.end(), lines->begin(), lines->end());
    }
    return out;
  };
  const auto expected = results();
  // Two failed exports would compare as equal empty lists and prove nothing.
  ASSERT_FALSE(expected.empty());
  for (const char* name : kCommaLocales) {
    ScopedLocale locale(name);
    // If the locale could not be set, the comparison would run under the old one and pass without
    // testing anything.
    ASSERT_TRUE(locale.ok()) << name;
    EXPECT_EQ(results(), expected) << name;
  }
}

// An empty log and an undatable one end differently: the first still exports, as an opening and a
// closing line, while the second gives no lines at all, since its stamp has a time but no date to
// count back from.
TEST(LogExport, ShortLogsAndStampsWithoutADate) {
  LoadedLog empty = smallLog();
  empty.table.resetToHeader();
  const auto none = exportLines(empty, DateOrder::DayMonthYear, ExportFormat::Json);
  ASSERT_TRUE(none.has_value());
  EXPECT_EQ(*none, (std::vector<std::string>{
                       R"({"time_stamp":"Time: 04.05.2026 00:40","description":"bench \"3\"",)"
                       R"("records":[)",
                       "]}"}));
  EXPECT_EQ(exportLines(smallLog("Time: 10:00"), DateOrder::DayMonthYear, ExportFormat::Csv),
            std::nullopt);
}

}  // namespace
}  // namespace qlx::test
