#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datalog/TimeOfDay.h"
#include "form/LogTable.h"

namespace qlx {

/// What the chart draws, read from the log table, the amp-hour table, the time stamp and the
/// description. Index k holds record k + 1.
struct ChartData {
  std::vector<float> volts;        ///< column 1 by Val
  std::vector<float> amps;         ///< column 2 by Val
  std::vector<float> ampHours;     ///< the cumulative amp-hours of each record
  std::vector<double> voltsExact;  ///< column 1 in double precision, for the phase search
  std::vector<double> ampsExact;   ///< column 2 in double precision, for the phase search
  int lastMinuteOfDay = 0;         ///< time of day of the last record, 0 to 1439
  std::string timeStamp;           ///< LabTime's text
  std::string description;         ///< TxtGetDesc's text

  /// The number of records.
  int records() const { return static_cast<int>(volts.size()); }
};

/// Reads the chart's inputs. Amp-hours missing from the table read as 0.
ChartData readChartData(const LogTable& table, const std::vector<float>& ampHours,
                        std::string_view timeStamp, std::string_view description);

/// The time of day in the last five characters of a time stamp "Time: <date> hh:mm", in
/// minutes 0 to 1439; a text without a time there reads as 0.
int lastMinuteOfDay(std::string_view timeStamp);

/// Minutes between two records of a log.
inline constexpr int kMinutesPerRecord = 10;
/// Minutes from record k (0 to records - 1) of a log to its last record.
long long minutesBeforeLast(int records, int k);
/// The time of day of record k, as the chart's time axis shows it: minutesBeforeLast before
/// the last record's time of day, within the day.
int recordMinuteOfDay(int lastMinuteOfDay, int records, int k);

/// The three value scales and their shared division count.
struct ChartScales {
  int divisions = 1;  ///< D
  float vBot = 0.0f;
  float vTop = 1.0f;
  float iBot = 0.0f;
  float iTop = 1.0f;
  float aTop = 1.0f;
  int currentLabelStep = 1;  ///< iTop / D rounded, halves to even
  int ampHourLabelStep = 1;  ///< aTop / D
};

/// The scales of at least two records.
ChartScales computeScales(const ChartData& data);

/// Where the charge phases end, as the index of the record before the first fall.
struct PhaseMarks {
  std::optional<int> constantCurrentEnd;  ///< the current fell by more than 0.1 A after it
  std::optional<int> constantVoltageEnd;  ///< then the voltage fell by more than 0.1 V after it
};

/// The fewest records for which the phases are marked.
inline constexpr int kPhaseMarkRecords = 10;
/// The phase marks of a charge; none for fewer than kPhaseMarkRecords records.
PhaseMarks findPhaseMarks(const ChartData& data);

}  // namespace qlx
