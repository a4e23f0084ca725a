#include "datalog/AmpHours.h"

#include "link/Val.h"

namespace qlx {

std::vector<float> cumulativeAmpHours(const LogTable& table) {
  // Records lie ten minutes apart; between two of them the current is taken to change
  // linearly, so each interval delivers the mean of its two currents for a sixth of an hour.
  constexpr double kHoursPerRecord = 10.0 / 60.0;
  const int rows = table.rowCount();
  std::vector<float> a(static_cast<std::size_t>(rows > 0 ? rows : 0), 0.0f);
  for (int r = 2; r < rows; ++r) {
    const double mean =
        (static_cast<double>(Val(table.row(r)[2])) + Val(table.row(r - 1)[2])) / 2.0;
    const auto i = static_cast<std::size_t>(r);
    a[i] = static_cast<float>(a[i - 1] + mean * kHoursPerRecord);
  }
  return a;
}

}  // namespace qlx
