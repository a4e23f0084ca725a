#pragma once

#include <string>

#include "datalog/ChargeSummary.h"

namespace qlx {

/// The summary as a table for the console, one line each, columns aligned: a header, the
/// phases, the total. Times of day as hh:mm, durations as h:mm, amp-hours with two decimals.
std::string summaryTable(const ChargeSummary& summary);
/// The summary as one JSON object: "phases", an array of spans, and "total", a span or null.
/// Records count from 1; times are hh:mm and minutes from the first record.
std::string summaryJson(const ChargeSummary& summary);

}  // namespace qlx
