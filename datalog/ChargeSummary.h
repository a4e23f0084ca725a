#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "datalog/ChartModel.h"
#include "form/LogTable.h"

namespace qlx {

/// The records of one charge phase, by index (0 for the log's first record).
struct PhaseSpan {
  std::string_view name;  ///< "C.C.", "C.V." or "Float", as the chart names it
  int first = 0;
  int last = 0;
  bool operator==(const PhaseSpan&) const = default;
};

/// The phases between the chart's phase marks: C.C. from the first record to the first mark,
/// C.V. from there to the second, Float from there to the last record. A phase whose end is
/// not marked runs to the last record; neighbouring phases share the record on their mark.
/// None when the chart marks no phases (fewer than kPhaseMarkRecords records).
std::vector<PhaseSpan> phaseSpans(const ChartData& data);
/// The phase of record k: a record on a mark belongs to the phase that the mark ends. Empty
/// when no phase holds it.
std::string_view phaseOfRecord(const std::vector<PhaseSpan>& spans, int k);

/// A run of records summarised: a phase, or the whole log.
struct ChargeSpan {
  std::string_view name;      ///< the phase's name, or "total"
  int firstRecord = 0;        ///< index of its first record
  int lastRecord = 0;         ///< index of its last record
  long long startMinute = 0;  ///< minutes from the log's first record
  long long endMinute = 0;
  int startMinuteOfDay = 0;  ///< times of day as the chart's time axis shows them
  int endMinuteOfDay = 0;
  double ampHours = 0;  ///< delivered from its first to its last record (trapezoid rule)
  double startVolts = 0;
  double startAmps = 0;
  double endVolts = 0;
  double endAmps = 0;

  /// Minutes from its first to its last record.
  long long durationMinutes() const { return endMinute - startMinute; }
};

/// A charge: its phases in order, whose durations and amp-hours add up to the total's.
struct ChargeSummary {
  std::vector<ChargeSpan> phases;
  std::optional<ChargeSpan> total;  ///< none for a log without records
};

/// The summary of what the chart draws: its phases, times, voltages, currents and
/// amp-hours.
ChargeSummary summariseCharge(const ChartData& data);
/// The summary of a log table whose last record lies at the time stamp's time of day.
ChargeSummary summariseLog(const LogTable& table, std::string_view timeStamp);

}  // namespace qlx
