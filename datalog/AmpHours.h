#pragma once

#include <vector>

#include "form/LogTable.h"

namespace qlx {

/// The cumulative amp-hours of each table row: 0 for the header row and the first record,
/// then each record adds the sum of its own and the previous record's current times 1/6
/// (ten minutes; the sum is not halved).
std::vector<float> cumulativeAmpHours(const LogTable& table);

}  // namespace qlx
