/*
 * Turns a loaded log into dated records and writes them as CSV or JSON lines. exportRows joins the
 * table's cells with the amp-hours and phases computed from the same table, and dates each record
 * by counting back from the time stamp. exportLines formats those rows, so both formats carry the
 * same values, and a stamp without a date yields no lines at all.
 */
#include "datalog/LogExport.h"

#include "datalog/AmpHours.h"
#include "datalog/ChargeSummary.h"
#include "datalog/ChartModel.h"
#include "datalog/CsvLog.h"
#include "datalog/JsonText.h"
#include "link/NumberText.h"
#include "link/Val.h"

namespace qlx {

namespace {

constexpr int kValueDecimals = 2;
// At 0.01 A, ten minutes add about 0.0017 Ah, which two decimals would show as 0.00.
constexpr int kAmpHourDecimals = 3;

double number(const std::string& cell) {
  return shortestDouble(Val(cell));
}

// The fields must keep the order of kDatedColumns: parseDatedLog reads the time, the record number
// and the four measured values by their place.
std::string csvRow(const ExportRow& r) {
  return csvLine({isoDateTime(r.time), numberText(r.record),
                  fixedText(r.chargerVolts, kValueDecimals), fixedText(r.amps, kValueDecimals),
                  fixedText(r.bat1Volts, kValueDecimals), fixedText(r.bat2Volts, kValueDecimals),
                  fixedText(r.ampHours, kAmpHourDecimals), std::string(r.phase)});
}

std::string jsonRow(const ExportRow& r) {
  return "{\"time\":" + jsonString(isoDateTime(r.time)) + ",\"record\":" + numberText(r.record) +
         ",\"charger_volts\":" + jsonNumber(r.chargerVolts, kValueDecimals) +
         ",\"current_amps\":" + jsonNumber(r.amps, kValueDecimals) +
         ",\"bat1_volts\":" + jsonNumber(r.bat1Volts, kValueDecimals) +
         ",\"bat2_volts\":" + jsonNumber(r.bat2Volts, kValueDecimals) +
         ",\"amp_hours\":" + jsonNumber(r.ampHours, kAmpHourDecimals) +
         ",\"phase\":" + jsonString(r.phase) + "}";
}

}  // namespace

std::optional<std::vector<ExportRow>> exportRows(const LoadedLog& log, DateOrder order) {
  const auto last = lastRecordTime(log.timeLabel, order);
  if (!last) return std::nullopt;
  const LogTable& table = log.table;
  // The chart's own inputs, so times, amp-hours and phases are the ones it shows.
  const ChartData data = readChartData(table, cumulativeAmpHours(table), log.timeLabel, "");
  const std::vector<PhaseSpan> phases = phaseSpans(data);
  const int n = data.records();
  std::vector<ExportRow> rows;
  rows.reserve(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    // Row 0 of the table is its header, so record k stands in row k + 1.
    const LogTable::Row& cells = table.row(k + 1);
    ExportRow r;
    // The time follows from the record's position, not its number: with three records and a stamp
    // of 14:30 they get 14:10, 14:20 and 14:30.
    r.time = addMinutes(*last, -minutesBeforeLast(n, k));
    r.record = number(cells[0]);
    r.chargerVolts = number(cells[1]);
    r.amps = number(cells[2]);
    r.bat1Volts = number(cells[3]);
    r.bat2Volts = number(cells[4]);
    r.ampHours = shortestDouble(data.ampHours[static_cast<std::size_t>(k)]);
    // The row holds only a view and outlives `phases`, so the phase text must not be stored in
    // that vector.
    r.phase = phaseOfRecord(phases, k);
    rows.push_back(r);
  }
  return rows;
}

std::optional<std::vector<std::string>> exportLines(const LoadedLog& log, DateOrder order,
                                                    ExportFormat format) {
  const auto rows = exportRows(log, order);
  if (!rows) return std::nullopt;
  std::vector<std::string> lines;
  if (format == ExportFormat::Csv) {
    // parseLogFile knows a dated log by exactly this header line.
    lines.push_back(csvLine({kDatedColumns.begin(), kDatedColumns.end()}));
    for (const ExportRow& r : *rows) lines.push_back(csvRow(r));
    return lines;
  }
  lines.push_back("{\"time_stamp\":" + jsonString(log.timeLabel) +
                  ",\"description\":" + jsonString(log.description) + ",\"records\":[");
  for (std::size_t i = 0; i < rows->size(); ++i) {
    // JSON allows no comma after the last element. Without records the opening and closing lines
    // still form a valid object.
    lines.push_back(jsonRow((*rows)[i]) + (i + 1 < rows->size() ? "," : ""));
  }
  lines.push_back("]}");
  return lines;
}

}  // namespace qlx
