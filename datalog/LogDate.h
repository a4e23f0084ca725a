#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Calendar.h"

namespace qlx {

/// Where day, month and year stand in a short date.
enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

/// The order of the calendar's short date form, read off its form of a known date; month,
/// day, year when that form shows no such date.
DateOrder shortDateOrder(const Calendar& calendar);

/// The moment of a log's last record: the date of its time stamp "Time: <date> hh:mm" and
/// the time of day the chart reads from its last five characters. The date is three groups
/// of digits: year first when the first has four digits, else day and month in the given
/// order unless one of them is above 12; a two-digit year lies in 2000-2099. Nothing when
/// the stamp holds no such date.
std::optional<CalendarTime> lastRecordTime(std::string_view timeStamp, DateOrder order);

/// The moment so many minutes later (earlier, when negative), across days, months and years
/// of the civil calendar.
CalendarTime addMinutes(const CalendarTime& time, long long minutes);
/// The moment in ISO 8601 local time, "2026-05-04T14:30:00".
std::string isoDateTime(const CalendarTime& time);

}  // namespace qlx
