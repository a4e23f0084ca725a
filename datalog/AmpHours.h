#pragma once

#include <vector>

#include "form/LogTable.h"

namespace qlx {

/// The cumulative amp-hours of each table row by the trapezoid rule: 0 for the header row and
/// the first record, then each record adds the mean of its own and the previous record's
/// current over the ten minutes between them. Currents 6, 6, 3 A give 0, 1, 1.75 Ah.
std::vector<float> cumulativeAmpHours(const LogTable& table);

}  // namespace qlx
