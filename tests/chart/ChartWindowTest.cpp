/*
 * Checks how the chart page is laid out, when it draws, and where the Print button ends up. The
 * fixture derives from a rig that joins a window to a recording surface, so a test opens a log,
 * selects a tab page or resizes the form, then reads back the boxes or the recorded operations.
 * Tests that open a log first and care only about later drawing clear the recording with forget().
 */
#include <gtest/gtest.h>

#include "tests/chart/ChartLogs.h"
#include "tests/support/WindowRig.h"

namespace qlx::test {
namespace {

using Kind = DrawOp::Kind;

// An inch is 1440 twips or 25.4 mm, which gives about 56.69 twips per mm. Boxes are measured in
// twips but the Print button's left edge in millimetres.
constexpr double kTwipsPerMm = 1440.0 / 25.4;

bool sameBox(const Twips& a, const Twips& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

class ChartWindowTest : public ::testing::Test, protected ChartRig {
 protected:
  /// Resizes the window so that the tab gets this size (the tab keeps its left and top).
  void resizeTabTo(int width, int height) { window.Form_Resize(width + 500, height + 1260); }
};

// The frame PB is 4560 twips narrower and 2360 lower than the tab, and PP is 300 smaller again
// each way: 13695 gives 9135, then 8835. The table loses 3735 in height, and LabTime sits 60 below
// its end: 1860 + 4080 + 60 = 6000.
TEST_F(ChartWindowTest, TheGetDataPageFollowsTheTabsSize) {
  struct Case {
    const char* name;
    int tabWidth;
    int tabHeight;
    Twips fg1, labTime, pbl, pb, pp;
  };
  const Case cases[] = {
      {"the designed tab",
       13695,
       7815,
       {360, 1860, 3780, 4080},
       {360, 6000, 3675, 195},
       {360, 6340, 3765, 975},
       {4260, 1860, 9135, 5455},
       {120, 120, 8835, 5155}},
      {"a large window",
       20000,
       12000,
       {360, 1860, 3780, 8265},
       {360, 10185, 3675, 195},
       {360, 10525, 3765, 975},
       {4260, 1860, 15440, 9640},
       {120, 120, 15140, 9340}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChartRig rig;
    rig.window.form().selectEntry({Ctl::Tab1}, 1);
    rig.window.Form_Resize(c.tabWidth + 500, c.tabHeight + 1260);
    // The expected boxes assume this exact tab width, so a wrong resize offset ends the test here
    // instead of failing on every box.
    ASSERT_EQ(rig.window.tab1Geometry().width, c.tabWidth);
    EXPECT_TRUE(sameBox(rig.window.getData().chartBox(Ctl::FG1), c.fg1));
    EXPECT_TRUE(sameBox(rig.window.getData().chartBox(Ctl::LabTime), c.labTime));
    EXPECT_TRUE(sameBox(rig.window.getData().chartBox(Ctl::PBL), c.pbl));
    EXPECT_TRUE(sameBox(rig.window.getData().chartBox(Ctl::PB), c.pb));
    EXPECT_TRUE(sameBox(rig.window.getData().chartBox(Ctl::PP), c.pp));
    EXPECT_NEAR(rig.window.getData().cmdPrintLeftMm(), c.pp.width / kTwipsPerMm - 20, 1e-9);
  }
}

// A tab of 4000 x 3000 would give the table a height of 3000 - 3735 = -735 and the frame a width
// of 4000 - 4560 = -560. Both keep their former values, and LabTime is placed from the height the
// table kept.
TEST_F(ChartWindowTest, AStepThatWouldGiveANegativeSizeIsSkippedAndTheRestStillRuns) {
  window.form().selectEntry({Ctl::Tab1}, 1);
  resizeTabTo(13695, 7815);
  const Twips fg1 = window.getData().chartBox(Ctl::FG1);
  const int layouts = window.getData().chartLayouts();
  resizeTabTo(4000, 3000);  // too low for the table, too narrow for the frame
  EXPECT_TRUE(sameBox(window.getData().chartBox(Ctl::FG1), fg1));
  EXPECT_EQ(window.getData().chartBox(Ctl::PB).width, 9135);
  EXPECT_EQ(window.getData().chartBox(Ctl::LabTime).top, fg1.top + fg1.height + 60);
  EXPECT_EQ(window.getData().chartLayouts(), layouts + 1) << "laid out and drawn all the same";
}

TEST_F(ChartWindowTest, TheLayoutTellsTheWindowOfEveryBoxAndRedraws) {
  open(realisticCharge());
  screen.forget();
  // The observer is attached after the log is open, so the list holds only the notices caused by
  // selecting the page, in layout order.
  std::vector<Ctl> resized;
  window.observe([&](CtlId id, Prop prop) {
    if (prop == Prop::Geometry) resized.push_back(id.ctl);
  });
  window.form().selectEntry({Ctl::Tab1}, 1);
  EXPECT_EQ(resized,
            (std::vector<Ctl>{Ctl::FG1, Ctl::LabTime, Ctl::PBL, Ctl::PB, Ctl::PP, Ctl::CmdPrint}));
  ASSERT_FALSE(screen.ops().empty());
  EXPECT_EQ(screen.ops().front().kind, Kind::Clear);
}

// Page 1 is never selected here, so the resize must not reach the chart's surface.
TEST_F(ChartWindowTest, ResizingThePageNotShownLeavesTheChartAlone) {
  open(realisticCharge());
  screen.forget();
  resizeTabTo(15000, 9000);
  EXPECT_TRUE(screen.ops().empty());
}

TEST_F(ChartWindowTest, OpeningALogDrawsItsChartUnderTheBusyPointerAndPlacesPrint) {
  open(realisticCharge(), "Time: 2026-05-04 14:30", "Bench 3");
  EXPECT_EQ(screen.ops().front().kind, Kind::Clear);
  EXPECT_NE(screen.findText("Desc: Bench 3"), nullptr);
  EXPECT_NE(screen.findText("C.V."), nullptr);
  // One busy period was shown, and a depth of 0 means that it was also ended.
  EXPECT_EQ(dialogs.busyShown, 1);
  EXPECT_EQ(dialogs.busyDepth, 0);
  EXPECT_DOUBLE_EQ(window.getData().cmdPrintLeftMm(), 250 - 20);
}

// Equal text lists show that a second drawing neither adds to nor depends on what the first one
// left behind.
TEST_F(ChartWindowTest, EveryDrawingStartsAfreshFromTheTable) {
  open(realisticCharge(), "Time: 2026-05-04 14:30", "Bench 3");
  const auto first = screen.texts();
  screen.forget();
  window.getData().DrawChart();
  EXPECT_EQ(screen.texts(), first);
}

TEST_F(ChartWindowTest, FewerThanTwoRecordsLeaveAnEmptyChartAndThePointerAlone) {
  for (const auto& records : {std::vector<Record>{}, std::vector<Record>{{"13.00", "1.00"}}}) {
    SCOPED_TRACE(records.size());
    ChartRig rig;
    rig.open(records);
    // The table has one row more than there are records, so even an empty log gives a row count of
    // 1.
    ASSERT_EQ(rig.window.controls().FG1.rowCount(), static_cast<int>(records.size()) + 1);
    ASSERT_FALSE(rig.screen.ops().empty());
    // Clearing is still required, since it removes an earlier chart, but nothing may be drawn
    // after it.
    for (const auto& op : rig.screen.ops()) EXPECT_EQ(op.kind, Kind::Clear);
    EXPECT_EQ(rig.dialogs.busyShown, 0);
  }
}

TEST_F(ChartWindowTest, AWindowWithoutASurfaceDrawsNowhereAndStillPlacesPrint) {
  WindowRig rig2;
  FrmMain& bare = rig2.window;
  openRealisticCharge(bare, rig2.logFiles, rig2.dialogs);
  // With no surface to measure, the position follows from a width of 5895 twips: 103.98 mm less 20
  // gives about 83.98 mm.
  EXPECT_NEAR(bare.getData().cmdPrintLeftMm(), 5895 / kTwipsPerMm - 20, 1e-9);
}

}  // namespace
}  // namespace qlx::test
