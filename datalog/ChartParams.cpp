/*
 * Supplies the fixed screen and page presets of the chart's geometry, colours and line styles,
 * each returned by value. The initializers must follow the field order of ChartParams, and a field
 * left out would silently become zero.
 */
#include "datalog/ChartParams.h"

namespace qlx {

namespace {

constexpr Rgb kBlack{0x00, 0x00, 0x00};
constexpr Rgb kBlue{0x00, 0x00, 0xFF};
constexpr Rgb kRed{0xFF, 0x00, 0x00};

}  // namespace

// Positive legend offsets lie in the right inset: the amp-hour line runs 8 to 15 mm past the
// plot's edge and its text starts at 17, inside the 35 mm.
ChartParams ChartParams::screen() {
  return {
      .leftMm = 25,
      .rightInsetMm = 35,
      .topMm = 30,
      .bottomInsetMm = 25,
      .frame = {0x44, 0x44, 0x44},
      .grid = {0xAA, 0xAA, 0xAA},
      .voltage = kBlue,
      .current = kRed,
      .ampHours = {0x00, 0x88, 0x00},
      .text = kBlack,
      .curveWidthPixels = 2,
      .currentCurve = LineStyle::Dotted,
      .ampHourCurve = LineStyle::Dotted,
      .phaseMarkRiseMm = 7,
      .legend = {{{-33, -42, -35}, {-8, -17, -10}, {17, 8, 15}}},
      .ampHourLegend = LineStyle::Solid,
      .legendLineDropMm = 2,
      .legendLast = false,
  };
}

// Legend lines run right to left here, voltage from -40 to -46 with its text starting at -38. The
// drop of -1 is no distance; its sign selects the half-text-height rule.
ChartParams ChartParams::page() {
  // Printers have many more pixels to the millimetre than a screen: the curves are wider.
  return {
      .leftMm = 20,
      .rightInsetMm = 30,
      .topMm = 30,
      .bottomInsetMm = 30,
      .frame = {0x30, 0x30, 0x30},
      .grid = {0xBB, 0xBB, 0xBB},
      .voltage = kBlue,
      .current = kRed,
      .ampHours = {0x00, 0x80, 0x00},
      .text = kBlack,
      .curveWidthPixels = 12,
      .currentCurve = LineStyle::Solid,
      .ampHourCurve = LineStyle::Dashed,
      .phaseMarkRiseMm = 5,
      .legend = {{{-38, -40, -46}, {-13, -15, -21}, {12, 10, 4}}},
      .ampHourLegend = LineStyle::Dashed,
      .legendLineDropMm = -1,
      .legendLast = true,
  };
}

}  // namespace qlx
