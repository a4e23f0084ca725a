#include "datalog/ChartPainter.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "datalog/TimeOfDay.h"

namespace qlx {

namespace {

constexpr const char* kTitle = "Data Log";
constexpr double kTitleTopMm = 5;
constexpr double kLabelGapMm = 2;
constexpr double kAmpHourLabelDxMm = 12;
constexpr double kTimeLabelDropMm = 3;
constexpr double kBottomTextDropMm = 13;
constexpr double kTopTextRiseMm = 15;
constexpr double kPhaseLabelRiseMm = 5;
constexpr double kTextIndentMm = 5;
/// Time labels closer than this to the previous drawn one are left out.
constexpr float kTimeLabelGapMm = 1;

/// Everything the drawing steps share.
struct Chart {
  Surface& s;
  const ChartData& data;
  const ChartParams& p;
  PlotArea plot;
  ChartScales scales;
  float h;   ///< height of one division
  float dx;  ///< distance between records

  float xOf(int k) const { return plot.left + static_cast<float>(k) * dx; }
  float yOf(float value, float bottom, float top) const {
    return plot.bottom - (value - bottom) * plot.height() / (top - bottom);
  }
};

// A label vertically centred on the height of its value.
void centredLabel(Chart& c, double x, float y, const std::string& text) {
  c.s.textAt({x, y - c.s.textHeightMm(text) / 2}, text);
}

void frameAndGrid(Chart& c) {
  c.s.setLineWidth(1);
  c.s.setLineStyle(LineStyle::Solid);
  c.s.rectangle({c.plot.left, c.plot.top}, {c.plot.right, c.plot.bottom}, c.p.frame);
  for (int k = 1; k < c.scales.divisions; ++k) {
    const float y = c.plot.bottom - static_cast<float>(k) * c.h;
    c.s.line({c.plot.left, y}, {c.plot.right, y}, c.p.grid);
  }
}

void title(Chart& c) {
  c.s.setPenColour(c.p.text);
  c.s.setBold(true);
  const double width = c.s.textWidthMm(kTitle);
  c.s.textAt({(c.s.innerSize().width - width) / 2, kTitleTopMm}, kTitle);
  c.s.setBold(false);
}

/// A column of labels from the bottom up that leaves out a label closer to the one drawn
/// before it than a line of text, so a short plot shows fewer labels rather than overlapping.
struct LabelColumn {
  double lastY = 1e9;
  bool fits(Chart& c, double y) {
    if (lastY - y < c.s.textHeightMm("0")) return false;
    lastY = y;
    return true;
  }
};

void valueLabels(Chart& c) {
  const ChartScales& sc = c.scales;
  const int d = sc.divisions;
  c.s.setPenColour(c.p.voltage);
  const int voltStep = static_cast<int>(sc.vTop - sc.vBot) / d;
  LabelColumn volts;
  for (int k = 0; k <= d; ++k) {
    const std::string text = std::to_string(static_cast<int>(sc.vBot) + k * voltStep) + " V";
    const float y = c.plot.bottom - static_cast<float>(k) * c.h;
    if (!volts.fits(c, y)) continue;
    centredLabel(c, c.plot.left - c.s.textWidthMm(text) - kLabelGapMm, y, text);
  }
  c.s.setPenColour(c.p.current);
  double currentEnd = c.plot.right + kLabelGapMm;
  LabelColumn amps;
  for (int a = static_cast<int>(sc.iBot); a <= static_cast<int>(sc.iTop);
       a += sc.currentLabelStep) {
    const std::string text = std::to_string(a) + " A";
    const float y = c.yOf(static_cast<float>(a), sc.iBot, sc.iTop);
    if (!amps.fits(c, y)) continue;
    centredLabel(c, c.plot.right + kLabelGapMm, y, text);
    currentEnd = std::max(currentEnd, c.plot.right + kLabelGapMm + c.s.textWidthMm(text));
  }
  // The amp-hours stand at their place unless a larger font would run the current's labels
  // into them.
  const double ampHourX = std::max<double>(c.plot.right + kAmpHourLabelDxMm, currentEnd + 1);
  c.s.setPenColour(c.p.ampHours);
  LabelColumn ampHours;
  for (int a = 0; a <= static_cast<int>(sc.aTop); a += sc.ampHourLabelStep) {
    const float y = c.yOf(static_cast<float>(a), 0.0f, sc.aTop);
    if (!ampHours.fits(c, y)) continue;
    centredLabel(c, ampHourX, y, std::to_string(a) + " Ah");
  }
}

void timeLabels(Chart& c) {
  const int n = c.data.records();
  // The labels repeat every day (the times keep their remainder modulo ten), so a full ring
  // of 4320 records has 144 different ones: each is written and measured once.
  struct Label {
    std::string text;
    float width = -1.0f;
  };
  std::array<Label, kMinutesPerDay / kMinutesPerRecord> labels;
  float lastEnd = 0.0f;
  for (int k = 0; k < n; ++k) {
    const int t = recordMinuteOfDay(c.data.lastMinuteOfDay, n, k);
    Label& label = labels[static_cast<std::size_t>(t / kMinutesPerRecord)];
    if (label.width < 0) {
      label.text = clockText(t);
      label.width = static_cast<float>(c.s.textWidthMm(label.text));
    }
    const float x = c.xOf(k) - label.width / 2;
    if (x - kTimeLabelGapMm > lastEnd) {
      lastEnd = x + label.width;
      c.s.setPenColour(c.p.text);
      c.s.textAt({x, c.plot.bottom + kTimeLabelDropMm}, label.text);
      if (k > 0) c.s.line({c.xOf(k), c.plot.top}, {c.xOf(k), c.plot.bottom}, c.p.grid);
    }
  }
}

/// Where the legend's entries stand: at their places, each moved right as far as a larger
/// font needs to keep it clear of the one before, and below the time stamp's line when a
/// narrow chart would run the two together.
struct LegendPlace {
  double textY;
  std::array<double, 3> shiftMm{};
};

constexpr std::array<const char*, 3> kLegendNames{"Voltage", "Current", "AH"};

LegendPlace legendPlace(Chart& c) {
  LegendPlace place{c.plot.bottom + kBottomTextDropMm, {}};
  constexpr double kEntryGapMm = 1;
  double shift = 0;
  for (std::size_t e = 1; e < kLegendNames.size(); ++e) {
    const auto& before = c.p.legend[e - 1];
    const auto& entry = c.p.legend[e];
    const double beforeEnd = before.textDxMm + shift + c.s.textWidthMm(kLegendNames[e - 1]);
    const double start = std::min(entry.lineFromDxMm, entry.lineToDxMm) + shift;
    shift += std::max(0.0, beforeEnd + kEntryGapMm - start);
    place.shiftMm[e] = shift;
  }
  const double stampEnd =
      c.plot.left - kTextIndentMm + c.s.textWidthMm(c.data.timeStamp) + kEntryGapMm;
  const auto& first = c.p.legend[0];
  if (c.plot.right + std::min(first.lineFromDxMm, first.lineToDxMm) < stampEnd) {
    place.textY += 1.5 * c.s.textHeightMm("V");
  }
  return place;
}

void legend(Chart& c) {
  const LegendPlace place = legendPlace(c);
  const double textY = place.textY;
  const double lineY =
      c.p.legendLineDropMm >= 0 ? textY + c.p.legendLineDropMm : textY + c.s.textHeightMm("V") / 2;
  const std::array<Rgb, 3> colours{c.p.voltage, c.p.current, c.p.ampHours};
  const std::array<LineStyle, 3> styles{LineStyle::Solid, LineStyle::Solid, c.p.ampHourLegend};
  c.s.setLineWidth(c.p.curveWidthPixels);
  for (std::size_t e = 0; e < kLegendNames.size(); ++e) {
    const auto& entry = c.p.legend[e];
    const double x = c.plot.right + place.shiftMm[e];
    c.s.setLineStyle(styles[e]);
    c.s.setPenColour(colours[e]);
    c.s.line({x + entry.lineFromDxMm, lineY}, {x + entry.lineToDxMm, lineY});
  }
  c.s.setPenColour(c.p.text);
  for (std::size_t e = 0; e < kLegendNames.size(); ++e) {
    c.s.textAt({c.plot.right + place.shiftMm[e] + c.p.legend[e].textDxMm, textY}, kLegendNames[e]);
  }
}

void Texts(Chart& c) {
  c.s.setPenColour(c.p.text);
  if (!c.data.description.empty()) {
    c.s.textAt({c.plot.left - kTextIndentMm, c.plot.top - kTopTextRiseMm},
               "Desc: " + c.data.description);
  }
  c.s.textAt({c.plot.left - kTextIndentMm, c.plot.bottom + kBottomTextDropMm}, c.data.timeStamp);
}

// One path through every record, so a surface draws the curve as one line with joins rather
// than thousands of segments each with its own caps.
void curve(Chart& c, const std::vector<float>& values, float bottom, float top) {
  std::vector<PointMm> points;
  points.reserve(values.size());
  for (int k = 0; k < c.data.records(); ++k) {
    points.push_back({c.xOf(k), c.yOf(values[static_cast<std::size_t>(k)], bottom, top)});
  }
  c.s.polyline(points);
}

void curves(Chart& c) {
  c.s.setLineWidth(c.p.curveWidthPixels);
  c.s.setLineStyle(LineStyle::Solid);
  c.s.setPenColour(c.p.voltage);
  curve(c, c.data.volts, c.scales.vBot, c.scales.vTop);
  c.s.setLineStyle(c.p.currentCurve);
  c.s.setPenColour(c.p.current);
  curve(c, c.data.amps, c.scales.iBot, c.scales.iTop);
  c.s.setLineStyle(c.p.ampHourCurve);
  c.s.setPenColour(c.p.ampHours);
  curve(c, c.data.ampHours, 0.0f, c.scales.aTop);
}

void phaseMark(Chart& c, float x) {
  c.s.line({x, c.plot.top - c.p.phaseMarkRiseMm}, {x, c.plot.bottom});
}

// A phase name centred between two x positions.
void phaseName(Chart& c, float from, float to, const char* name) {
  const double width = c.s.textWidthMm(name);
  c.s.textAt({from + ((to - from) - width) / 2, c.plot.top - kPhaseLabelRiseMm}, name);
}

void phaseMarksAndNames(Chart& c) {
  const auto marks = findPhaseMarks(c.data);
  if (!marks.constantCurrentEnd) return;
  c.s.setLineWidth(1);
  c.s.setLineStyle(LineStyle::Dotted);
  c.s.setPenColour(c.p.text);
  const float xCC = c.xOf(*marks.constantCurrentEnd);
  phaseMark(c, xCC);
  phaseName(c, c.plot.left, xCC, "C.C.");
  if (!marks.constantVoltageEnd) return;
  const float xCV = c.xOf(*marks.constantVoltageEnd);
  phaseName(c, xCC, xCV, "C.V.");
  phaseMark(c, xCV);
  phaseName(c, xCV, c.plot.right, "Float");
}

}  // namespace

PlotArea plotAreaOf(SizeMm surface, const ChartParams& params) {
  PlotArea plot;
  plot.left = static_cast<float>(params.leftMm);
  plot.right = static_cast<float>(surface.width - params.rightInsetMm);
  plot.top = static_cast<float>(params.topMm);
  plot.bottom = static_cast<float>(surface.height - params.bottomInsetMm);
  return plot;
}

void paintChart(Surface& surface, const ChartData& data, const ChartParams& params) {
  if (data.records() < 2) return;
  Chart c{surface, data, params, plotAreaOf(surface.innerSize(), params), computeScales(data),
          0.0f,    0.0f};
  c.h = c.plot.height() / static_cast<float>(c.scales.divisions);
  c.dx = c.plot.width() / static_cast<float>(data.records() - 1);

  frameAndGrid(c);
  title(c);
  valueLabels(c);
  timeLabels(c);
  if (!params.legendLast) {
    legend(c);
    Texts(c);
  }
  curves(c);
  phaseMarksAndNames(c);
  if (params.legendLast) {
    Texts(c);
    legend(c);
  }
  surface.setLineStyle(LineStyle::Solid);
  surface.setLineWidth(1);
}

}  // namespace qlx
