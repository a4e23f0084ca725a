#include "datalog/TimeOfDay.h"

#include "link/NumberText.h"

namespace qlx {

int WrapIntoDay(long long minutes) {
  const long long wrapped = minutes % kMinutesPerDay;
  return static_cast<int>(wrapped < 0 ? wrapped + kMinutesPerDay : wrapped);
}

std::string ClockText(int minuteOfDay) {
  const int t = WrapIntoDay(minuteOfDay);
  return TwoDigits(t / 60) + ":" + TwoDigits(t % 60);
}

}  // namespace qlx
