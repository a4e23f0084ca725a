#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datalog/LogDate.h"
#include "datalog/ReadLogFile.h"

namespace qlx {

/// One record of a log with its moment, its cumulative amp-hours and its phase.
struct ExportRow {
  CalendarTime time;  ///< ten minutes after the record before; the last at the stamp
  double record = 0;  ///< the record's number in the table
  double chargerVolts = 0;
  double amps = 0;
  double bat1Volts = 0;
  double bat2Volts = 0;
  double ampHours = 0;     ///< from the first record up to this one, as the chart draws them
  std::string_view phase;  ///< as phaseOfRecord gives it; empty outside any phase
};

/// Every record of the log, oldest first. Nothing when its time stamp holds no date.
std::optional<std::vector<ExportRow>> exportRows(const LoadedLog& log, DateOrder order);

/// The file formats of an export.
enum class ExportFormat { Csv, Json };

/// The lines of an export file (written each with a line end). CSV: a header line, then one
/// line a record: time (ISO 8601, local), record, charger V, current, battery 1 and 2 V,
/// amp-hours, phase. JSON: one object with the time stamp, the description and the records,
/// one a line. Nothing when the log's time stamp holds no date.
std::optional<std::vector<std::string>> exportLines(const LoadedLog& log, DateOrder order,
                                                    ExportFormat format);

}  // namespace qlx
