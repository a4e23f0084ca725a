/*
 * Reads the moment of a log's last record from its time stamp, shifts such a moment by minutes and
 * writes it in ISO form. shortDateOrder supplies the order that lastRecordTime falls back on when
 * the digits alone leave day and month open. The moment found there is the anchor addMinutes
 * counts from; nothing is kept between calls.
 */
#include "datalog/LogDate.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <vector>

#include "datalog/ChartModel.h"
#include "datalog/TimeOfDay.h"

namespace qlx {

namespace {

constexpr std::size_t kClockLength = 5;  // "hh:mm"
constexpr int kTwoDigitCentury = 2000;

// A date whose day, month and year all differ and cannot be taken for one another.
constexpr CalendarTime kOrderSample{2033, 11, 22, 12, 0, 0};

struct Digits {
  int value = 0;
  std::size_t count = 0;
};

std::vector<Digits> digitGroups(std::string_view text) {
  std::vector<Digits> groups;
  for (std::size_t i = 0; i < text.size();) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    Digits d;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
      // More than four digits is no part of a date; stop counting before it overflows.
      if (++d.count <= 4) d.value = d.value * 10 + (text[i] - '0');
    }
    groups.push_back(d);
  }
  return groups;
}

// The digit count decides, not the value: "26" gives 2026, while "0026" stays year 26.
std::optional<int> yearOf(const Digits& d) {
  if (d.count == 4) return d.value;
  if (d.count == 2) return kTwoDigitCentury + d.value;
  return std::nullopt;
}

std::chrono::year_month_day dateOf(const CalendarTime& t) {
  return std::chrono::year_month_day{std::chrono::year{t.year},
                                     std::chrono::month{static_cast<unsigned>(t.month)},
                                     std::chrono::day{static_cast<unsigned>(t.day)}};
}

}  // namespace

DateOrder shortDateOrder(const Calendar& calendar) {
  const std::string sample = calendar.shortDate(kOrderSample);
  // In "22.11.2033" the day is found at 0 and the month at 3, so the day comes first. Searching
  // for "33" finds the year in its two-digit and four-digit forms alike.
  const auto day = sample.find("22");
  const auto month = sample.find("11");
  const auto year = sample.find("33");
  if (day == std::string::npos || month == std::string::npos || year == std::string::npos) {
    return DateOrder::MonthDayYear;
  }
  if (year < month && month < day) return DateOrder::YearMonthDay;
  return day < month ? DateOrder::DayMonthYear : DateOrder::MonthDayYear;
}

std::optional<CalendarTime> lastRecordTime(std::string_view timeStamp, DateOrder order) {
  if (timeStamp.size() < kClockLength) return std::nullopt;
  // The clock is cut off first, or its hour and minute would count as two more groups.
  const auto groups = digitGroups(timeStamp.substr(0, timeStamp.size() - kClockLength));
  if (groups.size() != 3) return std::nullopt;
  std::optional<int> year;
  int month = 0;
  int day = 0;
  // Four digits at the end overrule a year-first order: "04/05/2026" then takes the other branch
  // and reads as 4 May.
  if (groups[0].count == 4 || (order == DateOrder::YearMonthDay && groups[2].count != 4)) {
    year = yearOf(groups[0]);
    month = groups[1].value;
    day = groups[2].value;
  } else {
    year = yearOf(groups[2]);
    bool dayFirst = order != DateOrder::MonthDayYear;
    // Under MonthDayYear, "22/05/2026" still gives 22 May. When both groups exceed 12 the second
    // test wins, and the month check below refuses the date.
    if (groups[0].value > 12) dayFirst = true;
    if (groups[1].value > 12) dayFirst = false;
    day = groups[dayFirst ? 0 : 1].value;
    month = groups[dayFirst ? 1 : 0].value;
  }
  if (!year) return std::nullopt;
  CalendarTime t{*year, month, day, 0, 0, 0};
  if (month < 1 || month > 12 || day < 1 || !dateOf(t).ok()) return std::nullopt;
  const int minute = lastMinuteOfDay(timeStamp);
  t.hour = minute / 60;
  t.minute = minute % 60;
  return t;
}

CalendarTime addMinutes(const CalendarTime& time, long long minutes) {
  const long long total = time.hour * 60LL + time.minute + minutes;
  // Whole days towards the past for a negative total, so the time of day stays in the day.
  const long long days = (total - wrapIntoDay(total)) / kMinutesPerDay;
  // Counting in sys_days carries the shift over month and year ends. Ten minutes before 00:05 is a
  // total of -5, which wraps to 1435 and goes one day back, to 23:55.
  const std::chrono::year_month_day date{std::chrono::sys_days{dateOf(time)} +
                                         std::chrono::days{days}};
  const int minute = wrapIntoDay(total);
  return {static_cast<int>(date.year()),
          static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())),
          minute / 60,
          minute % 60,
          time.second};
}

std::string isoDateTime(const CalendarTime& t) {
  char text[40];
  // parseDatedLog cuts the date and clock out by position, so the zero padding must stay.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

}  // namespace qlx
