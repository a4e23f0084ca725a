#include "datalog/TimeOfDay.h"

#include "link/NumberText.h"

namespace qlx {

int wrapIntoDay(long long minutes) {
  const long long wrapped = minutes % kMinutesPerDay;
  return static_cast<int>(wrapped < 0 ? wrapped + kMinutesPerDay : wrapped);
}

std::string clockText(int minuteOfDay) {
  const int t = wrapIntoDay(minuteOfDay);
  return twoDigits(t / 60) + ":" + twoDigits(t % 60);
}

}  // namespace qlx
