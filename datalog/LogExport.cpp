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
constexpr int kAmpHourDecimals = 3;

double Number(const std::string& cell) {
  return ShortestDouble(Val(cell));
}

std::string CsvRow(const ExportRow& r) {
  return CsvLine({IsoDateTime(r.time), NumberText(r.record),
                  FixedText(r.chargerVolts, kValueDecimals), FixedText(r.amps, kValueDecimals),
                  FixedText(r.bat1Volts, kValueDecimals), FixedText(r.bat2Volts, kValueDecimals),
                  FixedText(r.ampHours, kAmpHourDecimals), std::string(r.phase)});
}

std::string JsonRow(const ExportRow& r) {
  return "{\"time\":" + JsonString(IsoDateTime(r.time)) + ",\"record\":" + NumberText(r.record) +
         ",\"charger_volts\":" + JsonNumber(r.chargerVolts, kValueDecimals) +
         ",\"current_amps\":" + JsonNumber(r.amps, kValueDecimals) +
         ",\"bat1_volts\":" + JsonNumber(r.bat1Volts, kValueDecimals) +
         ",\"bat2_volts\":" + JsonNumber(r.bat2Volts, kValueDecimals) +
         ",\"amp_hours\":" + JsonNumber(r.ampHours, kAmpHourDecimals) +
         ",\"phase\":" + JsonString(r.phase) + "}";
}

}  // namespace

std::optional<std::vector<ExportRow>> ExportRows(const LoadedLog& log, DateOrder order) {
  const auto last = LastRecordTime(log.timeLabel, order);
  if (!last) return std::nullopt;
  const LogTable& table = log.table;
  // The chart's own inputs, so times, amp-hours and phases are the ones it shows.
  const ChartData data = ReadChartData(table, CumulativeAmpHours(table), log.timeLabel, "");
  const std::vector<PhaseSpan> phases = PhaseSpans(data);
  const int n = data.records();
  std::vector<ExportRow> rows;
  rows.reserve(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    const LogTable::Row& cells = table.row(k + 1);
    ExportRow r;
    r.time = AddMinutes(*last, -MinutesBeforeLast(n, k));
    r.record = Number(cells[0]);
    r.chargerVolts = Number(cells[1]);
    r.amps = Number(cells[2]);
    r.bat1Volts = Number(cells[3]);
    r.bat2Volts = Number(cells[4]);
    r.ampHours = ShortestDouble(data.ampHours[static_cast<std::size_t>(k)]);
    r.phase = PhaseOfRecord(phases, k);
    rows.push_back(r);
  }
  return rows;
}

std::optional<std::vector<std::string>> ExportLines(const LoadedLog& log, DateOrder order,
                                                    ExportFormat format) {
  const auto rows = ExportRows(log, order);
  if (!rows) return std::nullopt;
  std::vector<std::string> lines;
  if (format == ExportFormat::Csv) {
    lines.push_back(CsvLine({"time", "record", "charger_volts", "current_amps", "bat1_volts",
                             "bat2_volts", "amp_hours", "phase"}));
    for (const ExportRow& r : *rows) lines.push_back(CsvRow(r));
    return lines;
  }
  lines.push_back("{\"time_stamp\":" + JsonString(log.timeLabel) +
                  ",\"description\":" + JsonString(log.description) + ",\"records\":[");
  for (std::size_t i = 0; i < rows->size(); ++i) {
    lines.push_back(JsonRow((*rows)[i]) + (i + 1 < rows->size() ? "," : ""));
  }
  lines.push_back("]}");
  return lines;
}

}  // namespace qlx
