/*
 * Does clock and calendar arithmetic in whole minutes: times of day wrap around the 1440-minute
 * day, while full dates go through std::chrono.
 */
#include "datalog/TimeOfDay.h"

#include <chrono>

#include "link/NumberText.h"

namespace qlx {

int wrapIntoDay(long long minutes) {
  // C++ remainders keep the sign of the dividend, so -5 stays -5 here and the next line turns it
  // into 1435 (23:55).
  const long long wrapped = minutes % kMinutesPerDay;
  return static_cast<int>(wrapped < 0 ? wrapped + kMinutesPerDay : wrapped);
}

std::string clockText(int minuteOfDay) {
  const int t = wrapIntoDay(minuteOfDay);
  return twoDigits(t / 60) + ":" + twoDigits(t % 60);
}

CalendarTime minutesBefore(const CalendarTime& time, int minutes) {
  using namespace std::chrono;
  const sys_days day{year{time.year} / month{static_cast<unsigned>(time.month)} /
                     std::chrono::day{static_cast<unsigned>(time.day)}};
  // The minute difference may be negative; the sum on the time line carries it, so 00:10 on 1
  // March 2024 less 20 minutes gives 23:50 on 29 February.
  const sys_seconds at =
      day + hours{time.hour} + std::chrono::minutes{time.minute - minutes} + seconds{time.second};
  const sys_days earlierDay = floor<days>(at);
  const year_month_day date{earlierDay};
  const hh_mm_ss clock{at - earlierDay};
  return {static_cast<int>(date.year()),
          static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())),
          static_cast<int>(clock.hours().count()),
          static_cast<int>(clock.minutes().count()),
          static_cast<int>(clock.seconds().count())};
}

}  // namespace qlx
