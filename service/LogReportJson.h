#pragma once

#include <string>
#include <string_view>

namespace qlx {

class LogTable;

/// The log topic's JSON after a download: when it was taken, how many records came, the newest
/// record with its time of day (the last five characters of the time stamp), and the charge the
/// log ends with: duration, amp-hours and each phase.
std::string logReportJson(const LogTable& table, std::string_view timeStamp, std::string_view time);

}  // namespace qlx
