/*
 * Builds the logs the chart tests share, in three forms: records, a table or chart data made from
 * them, and saved-file text. The table and the file carry the same five columns, so a log can
 * enter the chart directly or through the window's open command. That second path puts the text in
 * memory files and queues its name as the dialog's answer before the click that asks for it.
 */
#include "tests/chart/ChartLogs.h"

#include "datalog/AmpHours.h"
#include "link/NumberText.h"

namespace qlx::test {

// Stops at the shorter list, so surplus values are dropped.
std::vector<Record> Records(const std::vector<double>& volts, const std::vector<double>& amps) {
  std::vector<Record> records;
  for (std::size_t k = 0; k < volts.size() && k < amps.size(); ++k) {
    records.push_back({fixedText(volts[k], 2), fixedText(amps[k], 2)});
  }
  return records;
}

// The current first falls clearly at index 8 and the voltage at index 16, which puts the phase
// ends at 7 and 15. The dips to 9.95 A and 14.39 V are small enough not to count as falls.
std::vector<Record> realisticCharge() {
  return Records({12.20, 12.60, 12.95, 13.30, 13.60, 13.90, 14.20, 14.40,  // constant current
                  14.40, 14.40, 14.41, 14.40, 14.40, 14.39, 14.40, 14.40,  // constant voltage
                  13.60, 13.60, 13.61, 13.60, 13.60, 13.60},               // float
                 {10.00, 10.00, 10.00, 9.95, 10.00, 10.00, 10.00, 10.00, 8.20, 6.50, 5.10,
                  3.90,  2.80,  2.00,  1.40, 1.00,  0.60,  0.40,  0.30,  0.30, 0.30, 0.30});
}

LogTable tableOf(const std::vector<Record>& records) {
  LogTable table;
  table.resetToHeader();
  int number = 1;
  for (const auto& r : records) {
    // The charger voltage also fills both battery columns.
    table.addRow(std::to_string(number++) + "\t" + r.volts + "\t" + r.amps + "\t" + r.volts + "\t" +
                 r.volts);
  }
  return table;
}

ChartData dataOf(const std::vector<Record>& records, const std::string& timeStamp,
                 const std::string& description) {
  // Both inputs come from one table, so amp-hours and records match in number.
  const LogTable table = tableOf(records);
  return readChartData(table, cumulativeAmpHours(table), timeStamp, description);
}

void openRealisticCharge(FrmMain& bare, MemoryTextFiles& logs, ScriptedDialogs& answers) {
  logs.files["log.csv"] = csvOf(realisticCharge(), "Time: 2026-05-04 14:30", "");
  answers.fileNames.push_back("log.csv");
  bare.getData().CmdGetOpen_Click();
}

std::string csvOf(const std::vector<Record>& records, const std::string& timeStamp,
                  const std::string& description) {
  std::string csv = "FileType: QLX-Log\r\n" + timeStamp + "\r\nDesc: " + description +
                    "\r\nrecord,chr volt,curr,bat1 volt,bat2 volt\r\n";
  int number = 1;
  for (const auto& r : records) {
    csv += std::to_string(number++) + "," + r.volts + "," + r.amps + "," + r.volts + "," + r.volts +
           "\r\n";
  }
  return csv;
}

void ChartRig::open(const std::vector<Record>& records, const std::string& timeStamp,
                    const std::string& description) {
  // Replaces an earlier log, so a rig can open several in turn.
  logFiles.files["log.csv"] = csvOf(records, timeStamp, description);
  dialogs.fileNames.push_back("log.csv");
  window.getData().CmdGetOpen_Click();
}

}  // namespace qlx::test
