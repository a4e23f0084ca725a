#include <ctime>

#include "platform/Calendar.h"

namespace qlx {

CalendarTime SystemCalendar::now() const {
  const std::time_t t = std::time(nullptr);
  const std::tm* local = std::localtime(&t);
  if (local == nullptr) return {};
  return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday,
          local->tm_hour,        local->tm_min,     local->tm_sec};
}

std::string SystemCalendar::shortDate(const CalendarTime& time) const {
  std::tm tm{};
  tm.tm_year = time.year - 1900;
  tm.tm_mon = time.month - 1;
  tm.tm_mday = time.day;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  // "%x" is the locale's own date form; the programs take the system locale at start.
  char buffer[64];
  const std::size_t length = std::strftime(buffer, sizeof buffer, "%x", &tm);
  return std::string(buffer, length);
}

}  // namespace qlx
