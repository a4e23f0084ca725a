#pragma once

#include "datalog/ChartModel.h"
#include "datalog/ChartParams.h"
#include "platform/Surface.h"

namespace qlx {

/// The plot area on a surface, in millimetres.
struct PlotArea {
  float left = 0.0f;    ///< L
  float right = 0.0f;   ///< R
  float top = 0.0f;     ///< T
  float bottom = 0.0f;  ///< B
  float width() const { return right - left; }
  float height() const { return bottom - top; }
};

/// The plot area of a surface of this size.
PlotArea plotAreaOf(SizeMm surface, const ChartParams& params);

/// Draws the chart of at least two records onto the surface (nothing for fewer): frame and
/// grid, title, value and time scales, legend, texts, curves and phase marks. It does not
/// clear the surface; it leaves the line style solid and the line width 1.
void paintChart(Surface& surface, const ChartData& data, const ChartParams& params);

}  // namespace qlx
