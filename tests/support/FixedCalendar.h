#pragma once

#include <cstdio>
#include <string>

#include "platform/Calendar.h"

namespace qlx::test {

/// A calendar that stands still at a set moment; its short date is dd.mm.yyyy.
class FixedCalendar : public Calendar {
 public:
  CalendarTime now() const override { return time; }
  std::string shortDate(const CalendarTime& t) const override {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", t.day, t.month, t.year);
    return buffer;
  }

  CalendarTime time{2026, 12, 17, 14, 30, 5};
};

}  // namespace qlx::test
