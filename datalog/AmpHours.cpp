#include "datalog/AmpHours.h"

#include "link/Val.h"

namespace qlx {

std::vector<float> cumulativeAmpHours(const LogTable& table) {
  const int rows = table.rowCount();
  std::vector<float> a(static_cast<std::size_t>(rows > 0 ? rows : 0), 0.0f);
  for (int r = 2; r < rows; ++r) {
    const double sum = static_cast<double>(Val(table.row(r)[2])) + Val(table.row(r - 1)[2]);
    const auto i = static_cast<std::size_t>(r);
    a[i] = static_cast<float>(a[i - 1] + sum * 1.0 / 6.0);
  }
  return a;
}

}  // namespace qlx
