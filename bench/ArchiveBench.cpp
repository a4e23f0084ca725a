/*
 * Measures the way from a stored archive file to a finished chart image. NinetyDays fills a SQLite
 * file in a temporary folder before the timed loop, and each iteration reopens that file by its
 * path, so opening and reading count towards the time. The records then pass through the log
 * table, the amp-hour sums and the chart data to the painter. Both halves depend on lastMinute and
 * the constants below, so writing and reading must change together.
 */
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <memory>

#include "datalog/AmpHours.h"
#include "datalog/ChartModel.h"
#include "datalog/ChartPainter.h"
#include "datalog/ChartParams.h"
#include "datalog/LogArchiving.h"
#include "datalog/TimeOfDay.h"
#include "platform/qt/drawing/QtImageSurface.h"
#include "platform/sqlite/SqliteArchive.h"

namespace qlx {
namespace {

constexpr int kDays = 90;
constexpr int kRecordsPerDay = 144;
constexpr long long kMinutesPerRecord = 10;

// An archive of its own holding a charger's 90 days, one download a day of 144 new records,
// as the daily downloads leave it; made once.
struct NinetyDays {
  NinetyDays() {
    const CalendarTime last{2026, 12, 17, 14, 30, 0};
    lastMinute = civilMinutes(last);
    SqliteArchive archive(path());
    std::optional<long long> series;
    // The last of the 12960 records (90 times 144) falls on lastMinute, hence the minus one: first
    // lies 12959 steps, or 129590 minutes, before it.
    const long long first = lastMinute - kMinutesPerRecord * (kDays * kRecordsPerDay - 1);
    for (int day = 0; day < kDays; ++day) {
      ArchiveMerge merge;
      merge.port = "Com3";
      merge.model = "6801";
      merge.name = "6801 on Com3";
      merge.time = "2026-12-17T14:30:00";
      merge.kind = day == 0 ? ArchiveMerge::Kind::Full : ArchiveMerge::Kind::Incremental;
      merge.ended = "complete";
      // Empty on the first day, then the id the previous merge returned, so that all days join one
      // series.
      merge.seriesId = series;
      for (int k = 0; k < kRecordsPerDay; ++k) {
        const long long seq = static_cast<long long>(day) * kRecordsPerDay + k;
        const int minute = k * 10;
        // A daily charge: bulk up to 14.4 V at 10 A, absorption, then float.
        const int volts = minute < 360 ? 1220 + 220 * minute / 360 : minute < 720 ? 1440 : 1360;
        // Both values are whole hundredths. Minute 180 gives 1220 + 220 * 180 / 360 = 1330, or
        // 13.30 V; minute 540 gives 1000 - 180 * 2 = 640, or 6.40 A.
        const int amps = minute < 360 ? 1000 : minute < 720 ? 1000 - (minute - 360) * 2 : 50;
        merge.records.push_back({seq,
                                 first + kMinutesPerRecord * seq,
                                 {volts, amps, volts - 5, volts - 7},
                                 static_cast<int>(seq + 1)});
      }
      std::string error;
      const auto outcome = archive.merge(merge, error);
      if (!outcome) std::abort();
      series = outcome->seriesId;
    }
  }
  std::string path() const {
    return folder.filePath(QStringLiteral("archive.sqlite")).toStdString();
  }
  // Qt removes the folder with the archive in it when this object is destroyed, so path() is of
  // use only during its lifetime.
  QTemporaryDir folder;
  long long lastMinute = 0;
};

// What the archive's window does for a period: open the archive, find the charger, read its
// 90 days, fill the log table, sum the amp-hours and draw the chart.
void BM_OpenAndChartNinetyDaysOfTheArchive(benchmark::State& state) {
  static const NinetyDays days;
  QtImageSurface surface(QtImageSurface::pixelsFor({250, 150}));
  std::size_t records = 0;
  for (auto _ : state) {
    SqliteArchive archive(days.path());
    std::string error;
    const auto chargers = archive.chargers(error);
    if (!chargers || chargers->empty()) state.SkipWithError(error.c_str());
    const long long to = days.lastMinute;
    // Lands exactly on the first record's minute: 1440 * 90 - 10 = 129590 minutes before the last
    // one.
    const long long from = to - 1440LL * kDays + kMinutesPerRecord;
    const auto period = archive.period(chargers->front().id, from, to, error);
    if (!period) state.SkipWithError(error.c_str());
    LogTable table;
    table.resetToHeader();
    int number = 0;
    for (const ArchivedRecord& r : *period) table.addRow(archivedRow(++number, r));
    const std::vector<float> ampHours = cumulativeAmpHours(table);
    const ChartData data = readChartData(
        table, ampHours, "Time: 17.12.2026 " + clockText(wrapIntoDay(period->back().minute)),
        "6801 on Com3");
    surface.clear();
    paintChart(surface, data, ChartParams::screen());
    benchmark::DoNotOptimize(surface.image().constBits());
    records = period->size();
  }
  state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_OpenAndChartNinetyDaysOfTheArchive)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qlx
