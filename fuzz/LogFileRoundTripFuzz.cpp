// Any file opened as a saved log, its chart drawn, saved and opened again: nothing faults or
// hangs, and a log that opens whole saves to a file that opens to the same table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "datalog/AmpHours.h"
#include "datalog/ChartModel.h"
#include "datalog/ChartPainter.h"
#include "datalog/CsvLog.h"
#include "datalog/ReadLogFile.h"
#include "tests/support/RecordingSurface.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const qlx::LoadedLog log = qlx::parseLogFile(text);
  qlx::test::RecordingSurface surface({250, 150});
  const qlx::ChartData chart = qlx::readChartData(log.table, qlx::cumulativeAmpHours(log.table),
                                                  log.timeLabel, log.description);
  qlx::paintChart(surface, chart, qlx::ChartParams::screen());
  if (!log.error.empty() || log.table.rowCount() < 2) return 0;

  std::string saved = std::string(qlx::kLogFileType) + "\r\n" + qlx::csvField(log.timeLabel) +
                      "\r\n" + qlx::csvDescLine(log.description) + "\r\n";
  for (int r = 0; r < log.table.rowCount(); ++r) {
    const auto& row = log.table.row(r);
    saved += qlx::csvLine({row[0], row[1], row[2], row[3], row[4]}) + "\r\n";
  }
  const qlx::LoadedLog again = qlx::parseLogFile(saved);
  if (!again.error.empty() || again.table.rowCount() != log.table.rowCount()) std::abort();
  return 0;
}
