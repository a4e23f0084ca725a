#pragma once

#include <string>
#include <string_view>

#include "datalog/GetDataPage.h"

namespace qlx {

class LogTable;

/// The log topic's JSON after a download: when it was taken, what the archive took (records
/// added, read incrementally or whole, or why nothing was archived), how many records the table
/// holds, the newest record with its time of day (the last five characters of the time stamp),
/// and the charge the log ends with: duration, amp-hours and each phase.
std::string logReportJson(const LogTable& table, std::string_view timeStamp,
                          const GetDataPage::ArchiveReport& archive, std::string_view time);

}  // namespace qlx
