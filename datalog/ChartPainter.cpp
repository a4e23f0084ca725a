#include "datalog/ChartPainter.h"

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

void valueLabels(Chart& c) {
  const ChartScales& sc = c.scales;
  const int d = sc.divisions;
  c.s.setPenColour(c.p.voltage);
  const int voltStep = static_cast<int>(sc.vTop - sc.vBot) / d;
  for (int k = 0; k <= d; ++k) {
    const std::string text = std::to_string(static_cast<int>(sc.vBot) + k * voltStep) + " V";
    centredLabel(c, c.plot.left - c.s.textWidthMm(text) - kLabelGapMm,
                 c.plot.bottom - static_cast<float>(k) * c.h, text);
  }
  c.s.setPenColour(c.p.current);
  for (int a = static_cast<int>(sc.iBot); a <= static_cast<int>(sc.iTop);
       a += sc.currentLabelStep) {
    centredLabel(c, c.plot.right + kLabelGapMm, c.yOf(static_cast<float>(a), sc.iBot, sc.iTop),
                 std::to_string(a) + " A");
  }
  c.s.setPenColour(c.p.ampHours);
  for (int a = 0; a <= static_cast<int>(sc.aTop); a += sc.ampHourLabelStep) {
    centredLabel(c, c.plot.right + kAmpHourLabelDxMm, c.yOf(static_cast<float>(a), 0.0f, sc.aTop),
                 std::to_string(a) + " Ah");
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

void legend(Chart& c) {
  const double textY = c.plot.bottom + kBottomTextDropMm;
  const double lineY =
      c.p.legendLineDropMm >= 0 ? textY + c.p.legendLineDropMm : textY + c.s.textHeightMm("V") / 2;
  const std::array<Rgb, 3> colours{c.p.voltage, c.p.current, c.p.ampHours};
  const std::array<LineStyle, 3> styles{LineStyle::Solid, LineStyle::Solid, c.p.ampHourLegend};
  const std::array<const char*, 3> names{"Voltage", "Current", "AH"};
  c.s.setLineWidth(c.p.curveWidthPixels);
  for (std::size_t e = 0; e < names.size(); ++e) {
    const auto& entry = c.p.legend[e];
    c.s.setLineStyle(styles[e]);
    c.s.setPenColour(colours[e]);
    c.s.line({c.plot.right + entry.lineFromDxMm, lineY}, {c.plot.right + entry.lineToDxMm, lineY});
  }
  c.s.setPenColour(c.p.text);
  for (std::size_t e = 0; e < names.size(); ++e) {
    c.s.textAt({c.plot.right + c.p.legend[e].textDxMm, textY}, names[e]);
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
