#pragma once

#include <string>

namespace qlx {

/// A moment of the local calendar, to the second.
struct CalendarTime {
  int year = 2000;  ///< four digits
  int month = 1;    ///< 1 to 12
  int day = 1;      ///< 1 to 31
  int hour = 0;     ///< 0 to 23
  int minute = 0;
  int second = 0;
};

/// The present local date and time, for file names and log time stamps.
class Calendar {
 public:
  virtual ~Calendar() = default;

  /// The present local date and time.
  virtual CalendarTime now() const = 0;
  /// The date in the system's short date form ("17/12/2026", "12/17/26").
  virtual std::string shortDate(const CalendarTime& time) const = 0;
};

/// The system's calendar through the C++ library: local time and the locale's date form.
class SystemCalendar : public Calendar {
 public:
  CalendarTime now() const override;
  std::string shortDate(const CalendarTime& time) const override;
};

}  // namespace qlx
