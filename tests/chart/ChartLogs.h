#pragma once

#include <string>
#include <vector>

#include "datalog/ChartModel.h"
#include "form/LogTable.h"
#include "shell/FrmMain.h"
#include "tests/support/FakeSerialLink.h"
#include "tests/support/MemoryFiles.h"
#include "tests/support/MemoryTextFiles.h"
#include "tests/support/RecordingPrinter.h"
#include "tests/support/RecordingSurface.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/VirtualPump.h"
#include "tests/support/WindowRig.h"

namespace qlx::test {

/// One log record's charger voltage and current, as the table shows them.
struct Record {
  std::string volts;
  std::string amps;
};

/// Records with these voltages and currents.
std::vector<Record> Records(const std::vector<double>& volts, const std::vector<double>& amps);
/// A charge of 22 records: constant current (records 1 to 8), constant voltage (9 to 16) and
/// float (17 to 22).
std::vector<Record> realisticCharge();
/// The index of the last constant-current and the last constant-voltage record of it.
inline constexpr int kChargeCcEnd = 7;
inline constexpr int kChargeCvEnd = 15;

/// The log table of these records.
LogTable tableOf(const std::vector<Record>& records);
/// The chart's inputs for these records, with their cumulative amp-hours.
ChartData dataOf(const std::vector<Record>& records,
                 const std::string& timeStamp = "Time: 2026-05-04 14:30",
                 const std::string& description = "");
/// A saved log file of these records.
std::string csvOf(const std::vector<Record>& records, const std::string& timeStamp,
                  const std::string& description);

/// Opens the realistic charge in a window that has no chart surface or printer of its own; the
/// window's log files are `logs`.
void openRealisticCharge(FrmMain& bare, MemoryTextFiles& logs, ScriptedDialogs& answers);

/// A window model with a recording chart surface and a recording printer, whose log is
/// opened from a file in memory.
struct ChartRig : FakePlatform {
  /// The chart is drawn on the recording screen, or on the surface given.
  explicit ChartRig(Surface* chartSurface = nullptr)
      : window{platform(chartSurface != nullptr ? chartSurface : &screen, &printer),
               Version{1, 6, 0}} {}
  /// Opens a saved log of these records, as "Open" does.
  void open(const std::vector<Record>& records,
            const std::string& timeStamp = "Time: 2026-05-04 14:30",
            const std::string& description = "");

  RecordingSurface screen{{250, 150}};
  RecordingPrinter printer;
  FrmMain window;
};

}  // namespace qlx::test
