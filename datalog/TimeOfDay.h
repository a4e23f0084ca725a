#pragma once

#include <string>

#include "platform/Calendar.h"

namespace qlx {

/// Minutes in a day: times of day run from 0 to 1439.
inline constexpr int kMinutesPerDay = 1440;

/// Minutes brought into the day by adding or taking away whole days.
int wrapIntoDay(long long minutes);
/// A time of day as two-digit hours, a colon and two-digit minutes ("07:05").
std::string clockText(int minuteOfDay);
/// The moment so many minutes earlier, across midnights, months and years.
CalendarTime minutesBefore(const CalendarTime& time, int minutes);

}  // namespace qlx
