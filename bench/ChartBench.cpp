#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cmath>

#include "datalog/ChartModel.h"
#include "datalog/ChartPainter.h"
#include "datalog/ChartParams.h"
#include "platform/qt/drawing/QtImageSurface.h"

namespace qlx {
namespace {

// A value as the log keeps it: in hundredths, with a hundredth of measurement noise either way.
float logged(float value, unsigned& noise) {
  noise = noise * 1103515245u + 12345u;
  const int step = static_cast<int>((noise >> 16) % 3) - 1;
  return std::round(value * 100.0f + static_cast<float>(step)) / 100.0f;
}

// A full ring of a charge that repeats every day: bulk at 10 A up to 14.4 V, absorption with a
// falling current, then float at 13.6 V; the noise makes every point a corner of the curves.
ChartData fullRing() {
  constexpr int kRecords = 4320;
  ChartData data;
  float ampHours = 0.0f;
  unsigned noise = 1;
  for (int k = 0; k < kRecords; ++k) {
    const int minute = (k * 10) % 1440;
    float volts = 13.6f;
    float amps = 0.5f;
    if (minute < 360) {
      volts = 12.2f + 2.2f * static_cast<float>(minute) / 360.0f;
      amps = 10.0f;
    } else if (minute < 720) {
      volts = 14.4f;
      amps = 10.0f * std::exp(-static_cast<float>(minute - 360) / 90.0f);
    }
    volts = logged(volts, noise);
    amps = logged(amps, noise);
    if (k > 0) ampHours += amps / 6.0f;
    data.volts.push_back(volts);
    data.amps.push_back(amps);
    data.ampHours.push_back(ampHours);
    data.voltsExact.push_back(volts);
    data.ampsExact.push_back(amps);
  }
  data.lastMinuteOfDay = 14 * 60 + 30;
  data.timeStamp = "Time: 2026-05-04 14:30";
  data.description = "Bench 3";
  return data;
}

// The window's DrawChart on the screen's image surface: clear, then the whole chart, until the
// image holds it.
void BM_DrawChartFullRing(benchmark::State& state) {
  const ChartData data = fullRing();
  QtImageSurface surface(QtImageSurface::pixelsFor({250, 150}));
  for (auto _ : state) {
    surface.clear();
    paintChart(surface, data, ChartParams::screen());
    benchmark::DoNotOptimize(surface.image().constBits());
  }
}
BENCHMARK(BM_DrawChartFullRing)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qlx

int main(int argc, char** argv) {
  // Text needs the fonts of a GUI application; off screen unless told otherwise.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
