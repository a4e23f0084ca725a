/*
 * Checks the painted log chart by drawing onto a recording surface and examining the texts, lines,
 * rectangles and polylines it captured. Most tests build records, call the fixture's draw and then
 * pick out operations by colour, text or position, since the recording has no names for curves,
 * grid or legend. Expected positions are worked out in millimetres from the plot edges, with y
 * growing downwards, so larger values have smaller y.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "datalog/ChartPainter.h"
#include "tests/chart/ChartLogs.h"

namespace qlx::test {
namespace {

using Kind = DrawOp::Kind;

// Colour is how the tests tell the parts apart: blue is voltage, red current, green amp-hours, and
// black the texts outside the scales and the phase marks.
constexpr Rgb kBlue{0, 0, 0xFF};
constexpr Rgb kRed{0xFF, 0, 0};
constexpr Rgb kGreen{0, 0x88, 0};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kGrid{0xAA, 0xAA, 0xAA};
constexpr Rgb kFrame{0x44, 0x44, 0x44};

// The plot of a 250 x 150 mm chart surface.
constexpr double L = 25;
constexpr double R = 215;
constexpr double T = 30;
// The plot is 190 mm wide and 95 mm high, so five divisions are 19 mm each.
constexpr double B = 125;

constexpr double kHeight = RecordingSurface::kTextHeightMm;

// Holds for regular text; bold text is wider by RecordingSurface::kBoldFactor.
double widthOf(const std::string& text) {
  return static_cast<double>(text.size()) * RecordingSurface::kCharWidthMm;
}

// Returns the scale labels of one unit in drawing order. The digit required before the unit keeps
// out other texts that happen to end alike, and the size test keeps that index in range.
std::vector<std::string> textsEndingIn(const RecordingSurface& s, const std::string& unit) {
  std::vector<std::string> found;
  for (const auto& t : s.texts()) {
    if (t.size() > unit.size() && t.ends_with(unit) &&
        std::isdigit(static_cast<unsigned char>(t[t.size() - unit.size() - 1]))) {
      found.push_back(t);
    }
  }
  return found;
}

// The test framework builds a new fixture for each test, so the recording starts empty.
class ChartDrawingTest : public ::testing::Test {
 protected:
  // Lets a test change the chart data first, for example to set an amp-hour total that the
  // currents would not give.
  void draw(const ChartData& data) { paintChart(screen, data, ChartParams::screen()); }
  void draw(const std::vector<Record>& records, const std::string& stamp = "Time: 2026-05-04 14:30",
            const std::string& description = "") {
    draw(dataOf(records, stamp, description));
  }
  RecordingSurface screen{{250, 150}};
};

// Volts end 2 mm left of the frame, amps start 2 mm right of it and amp-hours 12 mm right. Two
// divisions up, 10 A is centred at 125 - 2 * 19 = 87 mm.
TEST_F(ChartDrawingTest, ValueLabelsSitAtTheHeightOfTheirValues) {
  ChartData data = dataOf(Records({12.2, 14.6}, {0.5, 20.3}));
  // Replaces the small total of two records, so the green scale reaches 40 Ah in steps of 8.
  data.ampHours.back() = 37.4f;
  draw(data);
  EXPECT_EQ(textsEndingIn(screen, " V"),
            (std::vector<std::string>{"11 V", "12 V", "13 V", "14 V", "15 V", "16 V"}));
  EXPECT_EQ(textsEndingIn(screen, " A"),
            (std::vector<std::string>{"0 A", "5 A", "10 A", "15 A", "20 A", "25 A"}));
  EXPECT_EQ(textsEndingIn(screen, " Ah"),
            (std::vector<std::string>{"0 Ah", "8 Ah", "16 Ah", "24 Ah", "32 Ah", "40 Ah"}));
  struct Case {
    const char* text;
    double x;
    double centreY;
    Rgb colour;
  };
  const double h = (B - T) / 5;
  const Case cases[] = {
      {"11 V", L - widthOf("11 V") - 2, B, kBlue},
      {"16 V", L - widthOf("16 V") - 2, T, kBlue},
      {"10 A", R + 2, B - 2 * h, kRed},
      {"40 Ah", R + 12, T, kGreen},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const DrawOp* op = screen.findText(c.text);
    ASSERT_NE(op, nullptr);
    EXPECT_NEAR(op->from.x, c.x, 1e-4);
    // A text's recorded position is its top edge; half its height leads to the centre.
    EXPECT_NEAR(op->from.y + kHeight / 2, c.centreY, 1e-4);
    EXPECT_EQ(op->colour, c.colour);
  }
}

// The scale runs from 4 A to 14 A, so grid lines fall every 2 A while labels step by 3. The 7 A
// label therefore lies between two grid lines, at 125 - 3 * 9.5 = 96.5 mm.
TEST_F(ChartDrawingTest, CurrentLabelsOffTheGridSitAtTheirOwnValues) {
  draw(Records({12.2, 14.6}, {5.4, 9.8}));
  EXPECT_EQ(textsEndingIn(screen, " A"), (std::vector<std::string>{"4 A", "7 A", "10 A", "13 A"}));
  const DrawOp* seven = screen.findText("7 A");
  ASSERT_NE(seven, nullptr);
  EXPECT_NEAR(seven->from.y + kHeight / 2, B - (7 - 4) * (B - T) / (14 - 4), 1e-4);
}

// Five divisions need four inner lines, because the frame itself draws the top and bottom. They
// are expected from the bottom up, at 106, 87, 68 and 49 mm.
TEST_F(ChartDrawingTest, FrameAndOneGridLineBetweenDivisions) {
  draw(Records({12.2, 14.6}, {0.5, 20.3}));
  const auto frames = screen.ops(Kind::Rectangle);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].from, (PointMm{L, T}));
  EXPECT_EQ(frames[0].to, (PointMm{L + 190, B}));
  EXPECT_EQ(frames[0].colour, kFrame);
  std::vector<double> horizontal;
  for (const auto& op : screen.lines(kGrid)) {
    if (op.from.y == op.to.y) horizontal.push_back(op.from.y);
  }
  // Stops the test before the loop below could index past the end.
  ASSERT_EQ(horizontal.size(), 4u) << "D = 5 divisions";
  for (int k = 1; k < 5; ++k) EXPECT_NEAR(horizontal[k - 1], B - k * (B - T) / 5, 1e-4);
}

// With no spread in the values each scale still runs from 0 to 1, so zero lies on the bottom edge
// and nothing is divided by a zero range.
TEST_F(ChartDrawingTest, AllZerosGiveOneDivisionAndFlatCurvesOnTheBottomEdge) {
  draw(Records({0, 0, 0}, {0, 0, 0}));
  for (const char* label : {"0 V", "1 V", "0 A", "1 A", "0 Ah", "1 Ah"}) {
    EXPECT_NE(screen.findText(label), nullptr) << label;
  }
  for (const Rgb colour : {kBlue, kRed, kGreen}) {
    for (const auto& op : screen.lines(colour)) {
      // Keeps horizontal strokes of curve width; what remains may lie on the bottom edge or, 15 mm
      // lower, in the legend.
      if (op.width != 2 || op.from.y != op.to.y || op.from.x == op.to.x) continue;
      EXPECT_TRUE(op.from.y == B || op.from.y == B + 15) << "a curve or a legend line";
    }
  }
}

// The stamp gives the last record's time. Five records span 40 minutes, so 00:15 leads back to
// 23:35 on the day before.
TEST_F(ChartDrawingTest, TimeLabelsCountBackTenMinutesARecordOverMidnight) {
  draw(Records({13, 13, 13, 13, 13}, {1, 1, 1, 1, 1}), "Time: 2026-05-04 00:15");
  std::vector<std::string> times;
  for (const auto& op : screen.ops(Kind::Text)) {
    // Time labels have the form hh:mm; the full stamp is longer and does not match.
    if (op.text.size() == 5 && op.text[2] == ':') {
      times.push_back(op.text);
      EXPECT_NEAR(op.from.y, B + 3, 1e-4);
    }
  }
  EXPECT_EQ(times, (std::vector<std::string>{"23:35", "23:45", "23:55", "00:05", "00:15"}));
  const DrawOp* first = screen.findText("23:35");
  ASSERT_NE(first, nullptr);
  // The first label is centred on the left edge and so reaches beyond the plot.
  EXPECT_NEAR(first->from.x, L - widthOf("23:35") / 2, 1e-4);
}

// Without a readable time the last record counts as 00:00, which puts the first of two at 23:50.
TEST_F(ChartDrawingTest, AStampWithoutATimeEndsAtMidnight) {
  draw(Records({13, 13}, {1, 1}), "Time :");
  EXPECT_NE(screen.findText("23:50"), nullptr);
  EXPECT_NE(screen.findText("00:00"), nullptr);
}

// Sixty records lie only 190 / 59 = 3.2 mm apart, too close for a label each. Each grid line must
// belong to a drawn label and stand exactly on a record.
TEST_F(ChartDrawingTest, CrowdedTimeLabelsKeepApartAndOnlyDrawnOnesGetGridLines) {
  const int n = 60;
  draw(Records(std::vector<double>(n, 13), std::vector<double>(n, 1)));
  const double dx = (R - L) / (n - 1);
  std::vector<double> labelCentres;
  double lastEnd = 0;
  for (const auto& op : screen.ops(Kind::Text)) {
    if (op.text.size() != 5 || op.text[2] != ':') continue;
    // The tolerance absorbs rounding when a gap is exactly 1 mm.
    EXPECT_GT(op.from.x - 1, lastEnd - 1e-4) << op.text << " keeps 1 mm from the label before";
    lastEnd = op.from.x + widthOf(op.text);
    labelCentres.push_back(op.from.x + widthOf(op.text) / 2);
  }
  ASSERT_GT(labelCentres.size(), 2u);
  EXPECT_LT(labelCentres.size(), static_cast<std::size_t>(n)) << "some labels are left out";
  std::vector<double> vertical;
  for (const auto& op : screen.lines(kGrid)) {
    if (op.from.x == op.to.x) {
      vertical.push_back(op.from.x);
      EXPECT_EQ(op.from.y, T);
      EXPECT_EQ(op.to.y, B);
    }
  }
  // The first label stands on the frame's left edge, so it gets no grid line, and line i pairs
  // with label i + 1.
  ASSERT_EQ(vertical.size(), labelCentres.size() - 1) << "none under the first record";
  for (std::size_t i = 0; i < vertical.size(); ++i) {
    EXPECT_NEAR(vertical[i], labelCentres[i + 1], 1e-3);
    // The distance in record spacings must come out as a whole number.
    const double records = (vertical[i] - L) / dx;
    EXPECT_NEAR(records, std::round(records), 1e-3) << "on a record";
  }
}

// Legend strokes are 7 mm long and repeat every 25 mm, each with its name starting 2 mm after it.
// The title is centred on the whole 250 mm surface, using its bold width, and not on the plot.
TEST_F(ChartDrawingTest, LegendTitleDescriptionAndTimeStamp) {
  draw(Records({13, 14}, {1, 2}), "Time: 2026-05-04 14:30", "Bench 3");
  struct Case {
    const char* text;
    PointMm at;
  };
  const Case texts[] = {
      {"Voltage", {R - 33, B + 13}},
      {"Current", {R - 8, B + 13}},
      {"AH", {R + 17, B + 13}},
      {"Desc: Bench 3", {L - 5, T - 15}},
      {"Time: 2026-05-04 14:30", {L - 5, B + 13}},
      {"Data Log", {(250 - 8 * 1.5 * RecordingSurface::kBoldFactor) / 2, 5}},
  };
  for (const auto& c : texts) {
    SCOPED_TRACE(c.text);
    const DrawOp* op = screen.findText(c.text);
    ASSERT_NE(op, nullptr);
    EXPECT_NEAR(op->from.x, c.at.x, 1e-4);
    EXPECT_NEAR(op->from.y, c.at.y, 1e-4);
    EXPECT_EQ(op->colour, kBlack);
    // Converting one side to a string compares the characters instead of the pointers.
    EXPECT_EQ(op->bold, c.text == std::string("Data Log"));
  }
  struct Line {
    Rgb colour;
    double from;
    double to;
  };
  for (const Line& l :
       {Line{kBlue, R - 42, R - 35}, Line{kRed, R - 17, R - 10}, Line{kGreen, R + 8, R + 15}}) {
    const auto lines = screen.lines(l.colour);
    // The curves have the same colours, so a legend stroke is found by its exact end points.
    const auto legend = std::find_if(lines.begin(), lines.end(), [&](const DrawOp& op) {
      return op.from == PointMm{l.from, B + 15} && op.to == PointMm{l.to, B + 15};
    });
    ASSERT_NE(legend, lines.end());
    EXPECT_EQ(legend->width, 2);
    EXPECT_EQ(legend->style, LineStyle::Solid);
  }
}

TEST_F(ChartDrawingTest, AnEmptyDescriptionDrawsNoDescLine) {
  draw(Records({13, 14}, {1, 2}));
  for (const auto& t : screen.texts()) EXPECT_FALSE(t.starts_with("Desc")) << t;
}

// 22 records give 21 segments, each starting where the one before ended.
TEST_F(ChartDrawingTest, EachCurveIsAPolylineFromTheLeftToTheRightEdge) {
  const auto records = realisticCharge();
  draw(records);
  const int n = static_cast<int>(records.size());
  for (const Rgb colour : {kBlue, kRed, kGreen}) {
    std::vector<DrawOp> curve;
    for (const auto& op : screen.lines(colour)) {
      // The limit at the bottom edge shuts out the legend strokes; the blue and red ones lie
      // within the plot's width.
      const bool inPlot = op.from.x >= L && op.to.x <= R && op.from.y <= B && op.to.y <= B;
      if (inPlot && op.from.x != op.to.x) curve.push_back(op);
    }
    ASSERT_EQ(curve.size(), static_cast<std::size_t>(n - 1));
    EXPECT_EQ(curve.front().from.x, L);
    EXPECT_NEAR(curve.back().to.x, R, 1e-4);
    for (std::size_t k = 1; k < curve.size(); ++k) EXPECT_EQ(curve[k].from, curve[k - 1].to);
    for (const auto& op : curve) EXPECT_EQ(op.width, 2);
  }
  // The last blue line must be the curve's last segment: 125 - 2.6 * 23.75 = 63.25 mm.
  const auto volts = screen.lines(kBlue);
  EXPECT_NEAR(volts.back().to.y, B - (13.6 - 11) * (B - T) / 4, 1e-3)
      << "last voltage 13.60, scale 11 V to 15 V";
}

TEST_F(ChartDrawingTest, TheAmpHourScaleHoldsTheChargeTheCurrentsDelivered) {
  // The realistic charge delivers 17.98 Ah by the trapezoid rule: the scale's top is
  // 18 + 1 = 19, raised to 20 for D = 4 divisions.
  draw(realisticCharge());
  EXPECT_EQ(textsEndingIn(screen, " Ah"),
            (std::vector<std::string>{"0 Ah", "5 Ah", "10 Ah", "15 Ah", "20 Ah"}));
  const auto ampHours = screen.lines(kGreen);
  std::vector<DrawOp> curve;
  for (const auto& op : ampHours) {
    // Here x alone is enough, as the green legend stroke lies right of the plot.
    if (op.from.x >= L && op.to.x <= R && op.from.x != op.to.x) curve.push_back(op);
  }
  ASSERT_FALSE(curve.empty());
  EXPECT_NEAR(curve.back().to.y, B - 17.98333 * (B - T) / 20, 1e-3);
}

// Separate segments could join up and still be separate strokes; this requires one path per curve
// with one point per record, in the order voltage, current, amp-hours.
TEST_F(ChartDrawingTest, EachCurveIsOnePathThroughEveryRecord) {
  const auto records = realisticCharge();
  draw(records);
  const auto& paths = screen.polylines();
  ASSERT_EQ(paths.size(), 3u) << "voltage, current, amp-hours; nothing else is a path";
  const Rgb colours[] = {kBlue, kRed, kGreen};
  const double dx = (R - L) / static_cast<double>(records.size() - 1);
  for (std::size_t c = 0; c < paths.size(); ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(paths[c].colour, colours[c]);
    EXPECT_EQ(paths[c].width, 2);
    ASSERT_EQ(paths[c].points.size(), records.size());
    for (std::size_t k = 0; k < records.size(); ++k) {
      EXPECT_NEAR(paths[c].points[k].x, L + static_cast<double>(k) * dx, 1e-3);
    }
  }
}

// The 22 records leave 21 spacings of about 9.05 mm. The marks belong at records 7 and 15, near
// 88.3 and 160.7 mm, and each phase name is centred between its borders.
TEST_F(ChartDrawingTest, PhaseMarksDivideARealisticCharge) {
  draw(realisticCharge());
  const double dx = (R - L) / 21;
  const double xCC = L + kChargeCcEnd * dx;
  const double xCV = L + kChargeCvEnd * dx;
  std::vector<DrawOp> marks;
  for (const auto& op : screen.lines(kBlack)) marks.push_back(op);
  // Also shows that the marks are the only black lines.
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_NEAR(marks[0].from.x, xCC, 1e-4);
  EXPECT_NEAR(marks[1].from.x, xCV, 1e-4);
  for (const auto& m : marks) {
    EXPECT_EQ(m.from.y, T - 7);
    EXPECT_EQ(m.to.y, B);
    EXPECT_EQ(m.style, LineStyle::Dotted);
    EXPECT_EQ(m.width, 1);
  }
  struct Name {
    const char* text;
    double left;
    double right;
  };
  for (const Name& n : {Name{"C.C.", L, xCC}, Name{"C.V.", xCC, xCV}, Name{"Float", xCV, R}}) {
    SCOPED_TRACE(n.text);
    const DrawOp* op = screen.findText(n.text);
    ASSERT_NE(op, nullptr);
    EXPECT_NEAR(op->from.x + widthOf(n.text) / 2, (n.left + n.right) / 2, 1e-4) << "centred";
    EXPECT_EQ(op->from.y, T - 5);
  }
}

// The current drops to 4 A at index 6 and the voltage stays level. Without an end of constant
// voltage, neither that phase nor the float after it is named.
TEST_F(ChartDrawingTest, OnlyTheConstantCurrentMarkWhenTheVoltageNeverFalls) {
  auto records = Records(std::vector<double>(12, 14.4), std::vector<double>(12, 10));
  for (int k = 6; k < 12; ++k) records[k].amps = "4.00";
  draw(records);
  EXPECT_EQ(screen.lines(kBlack).size(), 1u);
  EXPECT_NE(screen.findText("C.C."), nullptr);
  EXPECT_EQ(screen.findText("C.V."), nullptr);
  EXPECT_EQ(screen.findText("Float"), nullptr);
}

// One record leaves no interval to spread across the plot, so not even the frame appears.
TEST_F(ChartDrawingTest, FewerThanTwoRecordsDrawNothing) {
  draw(Records({13}, {1}));
  EXPECT_TRUE(screen.ops().empty());
}

// Starting from a dashed, wide pen proves that the drawing sets both values, which might otherwise
// have been right from the start.
TEST_F(ChartDrawingTest, TheDrawingEndsSolidAndOnePixelWide) {
  screen.setLineStyle(LineStyle::Dashed);
  screen.setLineWidth(7);
  draw(realisticCharge());
  EXPECT_EQ(screen.lineStyle(), LineStyle::Solid);
  EXPECT_EQ(screen.lineWidth(), 1);
}

// The margins seen on the large surface add up to 60 mm across and 55 mm down, more than this
// surface has. The test asks only that drawing completes and leaves some lines.
TEST_F(ChartDrawingTest, ASurfaceSmallerThanTheMarginsIsDrawnWithoutError) {
  RecordingSurface tiny({40, 30});
  paintChart(tiny, dataOf(realisticCharge()), ChartParams::screen());
  EXPECT_FALSE(tiny.ops(Kind::Line).empty());
}

}  // namespace
}  // namespace qlx::test
