#pragma once

#include <array>

#include "platform/Surface.h"

namespace qlx {

/// How the log chart is drawn on one kind of surface: the plot's margins, the colours, the
/// line widths and styles, and where the legend goes. The screen and the printed page differ
/// only in these.
struct ChartParams {
  /// One legend entry's text and line, as offsets from the plot's right edge.
  struct LegendEntry {
    double textDxMm;
    double lineFromDxMm;
    double lineToDxMm;
  };

  // The plot: L = left, R = surface width − right inset, T = top, B = height − bottom inset.
  double leftMm;
  double rightInsetMm;
  double topMm;
  double bottomInsetMm;

  Rgb frame;
  Rgb grid;
  Rgb voltage;
  Rgb current;
  Rgb ampHours;
  Rgb text;

  int curveWidthPixels;
  LineStyle currentCurve;
  LineStyle ampHourCurve;
  /// How far above the plot the phase-mark lines start.
  double phaseMarkRiseMm;

  /// Voltage, current and amp-hours.
  std::array<LegendEntry, 3> legend;
  LineStyle ampHourLegend;
  /// The legend lines lie this far below the legend texts' top, or half a text height below
  /// it when negative.
  double legendLineDropMm;
  /// The legend, the description and the time stamp are drawn after the curves.
  bool legendLast;

  /// The chart on the window's chart surface.
  static ChartParams screen();
  /// The chart on a printed landscape page.
  static ChartParams page();
};

}  // namespace qlx
