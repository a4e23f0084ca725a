/*
 * Checks what the Print button puts on paper and what the user is told about it. A recording
 * printer keeps each finished page as a list of drawing operations, and the tests search that list
 * by colour, kind and text. The expected coordinates are in millimetres and derive from the plot
 * edges L, R, T and B. Tests that need several printer states build a new rig for each case, so
 * that pages and messages do not add up across cases.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/chart/ChartLogs.h"
#include "tests/support/CommaLocales.h"
#include "tests/support/WindowRig.h"

namespace qlx::test {
namespace {

using Kind = DrawOp::Kind;

constexpr Rgb kBlue{0, 0, 0xFF};
constexpr Rgb kRed{0xFF, 0, 0};
constexpr Rgb kGreen{0, 0x80, 0};
constexpr Rgb kBlack{0, 0, 0};

// The printable area of the recording printer's landscape page is 287 x 200 mm.
constexpr double L = 20;
// The plot's right edge lies at 257 mm, which with L at 20 leaves a plot 237 mm wide.
constexpr double R = 287 - 30;
constexpr double T = 30;
// The bottom edge lies at 170 mm; the 30 mm below it hold the legend, whose text starts 13 mm
// under the plot.
constexpr double B = 200 - 30;

class PrintLogTest : public ::testing::Test, protected ChartRig {
 protected:
  // Uses at() so that a test which printed nothing fails with an exception instead of reading past
  // the end of an empty list.
  const std::vector<DrawOp>& page() const { return printer.printed.at(0); }
  // Selects by colour alone, so the result mixes a curve's segments with the legend sample of the
  // same colour. Callers tell them apart by position. The operations are copies in drawing order.
  std::vector<DrawOp> pageLines(Rgb colour) const {
    std::vector<DrawOp> found;
    for (const auto& op : page()) {
      if (op.kind == Kind::Line && op.colour == colour) found.push_back(op);
    }
    return found;
  }
  // Matches the whole text and returns the first hit, or null when there is none. The pointer
  // refers into the recorded page, so it must not outlive that page.
  const DrawOp* pageText(const std::string& text) const {
    const auto it = std::find_if(page().begin(), page().end(), [&](const DrawOp& op) {
      return op.kind == Kind::Text && op.text == text;
    });
    return it == page().end() ? nullptr : &*it;
  }
};

// Two records are the least that make a curve. Below that the click ends before the printer is
// even started, and no message appears.
TEST_F(PrintLogTest, FewerThanTwoRecordsPrintNothingAndSayNothing) {
  for (const auto& records : {std::vector<Record>{}, std::vector<Record>{{"13.00", "1.00"}}}) {
    SCOPED_TRACE(records.size());
    ChartRig rig;
    rig.open(records);
    rig.window.getData().CmdPrint_Click();
    EXPECT_EQ(rig.printer.begun, 0);
    EXPECT_TRUE(rig.dialogs.messages.empty());
  }
}

TEST_F(PrintLogTest, OneClickPrintsOnePageWithTheRecordsFromEdgeToEdge) {
  open(Records({13.0, 14.0}, {2.0, 1.0}));
  window.getData().CmdPrint_Click();
  ASSERT_EQ(printer.printed.size(), 1u);
  const auto volts = pageLines(kBlue);
  // With two records the voltage curve is a single segment. The blue legend sample cannot be
  // mistaken for it, because that one starts at R - 40 = 217 and not at L.
  const auto curve =
      std::find_if(volts.begin(), volts.end(), [](const DrawOp& op) { return op.from.x == L; });
  ASSERT_NE(curve, volts.end());
  EXPECT_NEAR(curve->to.x, R, 1e-4) << "the second record on the right edge";
  EXPECT_EQ(curve->width, 12);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(PrintLogTest, ThePageUsesItsOwnColoursWidthsAndLegend) {
  open(realisticCharge(), "Time: 2026-05-04 14:30", "Bench 3");
  window.getData().CmdPrint_Click();
  // Both corners must match exactly, and a count of 1 also rules out a frame drawn twice.
  const auto frames = std::count_if(page().begin(), page().end(), [](const DrawOp& op) {
    return op.kind == Kind::Rectangle && op.colour == Rgb{0x30, 0x30, 0x30} &&
           op.from == PointMm{L, T} && op.to == PointMm{R, B};
  });
  EXPECT_EQ(frames, 1);
  const auto grid = pageLines({0xBB, 0xBB, 0xBB});
  EXPECT_FALSE(grid.empty());
  for (const auto& op : grid) EXPECT_EQ(op.width, 1);
  struct Legend {
    const char* text;
    double textX;
    Rgb colour;
    double from;
    double to;
  };
  // The legend samples run through the middle of their text line, so half the text height is added
  // to the top of the text.
  const double yL = B + 13 + RecordingSurface::kTextHeightMm / 2;
  // Samples are drawn from right to left, starting 2 mm before their text and 6 mm long: Voltage
  // has its text at 219 and its line from 217 to 211. The comparison is exact, so the direction
  // matters too.
  for (const Legend& l : {Legend{"Voltage", R - 38, kBlue, R - 40, R - 46},
                          Legend{"Current", R - 13, kRed, R - 15, R - 21},
                          Legend{"AH", R + 12, kGreen, R + 10, R + 4}}) {
    SCOPED_TRACE(l.text);
    const DrawOp* text = pageText(l.text);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->from, (PointMm{l.textX, B + 13}));
    const auto lines = pageLines(l.colour);
    const auto legend = std::find_if(lines.begin(), lines.end(), [&](const DrawOp& op) {
      return op.from == PointMm{l.from, yL} && op.to == PointMm{l.to, yL};
    });
    ASSERT_NE(legend, lines.end());
    EXPECT_EQ(legend->width, 12);
  }
  for (const auto& op : pageLines(kGreen)) {
    // Keeps only green lines inside the plot. The AH legend sample runs from 267 to 261, right of
    // the edge at 257, and is left out because its style is not tested here.
    if (op.from.x >= L && op.to.x <= R) {
      EXPECT_EQ(op.style, LineStyle::Dashed);
    }
  }
  // No position filter is needed for red, as both the curve and its legend sample are solid.
  for (const auto& op : pageLines(kRed)) EXPECT_EQ(op.style, LineStyle::Solid);
  const DrawOp* desc = pageText("Desc: Bench 3");
  ASSERT_NE(desc, nullptr);
  EXPECT_EQ(desc->from, (PointMm{L - 5, T - 15}));
  EXPECT_EQ(page().back().kind, Kind::Text) << "the legend comes last";
  EXPECT_EQ(page().back().text, "AH");
}

TEST_F(PrintLogTest, ThePhaseMarksFallOnTheSameRecordsAsOnTheScreen) {
  open(realisticCharge());
  window.getData().CmdPrint_Click();
  // Only the phase marks use black lines, so the count of two also shows that no other black line
  // is on the page.
  const auto marks = pageLines(kBlack);
  ASSERT_EQ(marks.size(), 2u);
  // The log spans 21 steps between its first and last record, so one step is 237 / 21, about 11.29
  // mm, and a mark lies at its record's index times that.
  const double dx = (R - L) / 21;
  EXPECT_NEAR(marks[0].from.x, L + kChargeCcEnd * dx, 1e-4);
  EXPECT_NEAR(marks[1].from.x, L + kChargeCvEnd * dx, 1e-4);
  for (const auto& m : marks) {
    // The marks start 5 mm above the plot and run down to its bottom edge.
    EXPECT_EQ(m.from.y, T - 5);
    EXPECT_EQ(m.to.y, B);
    EXPECT_EQ(m.width, 1);
  }
}

TEST_F(PrintLogTest, PrintingTwiceGivesTwoIdenticalPagesAndLeavesTheScreenAlone) {
  open(realisticCharge(), "Time: 2026-05-04 14:30", "Bench 3");
  screen.forget();
  window.getData().CmdPrint_Click();
  window.getData().CmdPrint_Click();
  ASSERT_EQ(printer.printed.size(), 2u);
  // The loop below indexes both pages with one counter, so their lengths must agree first.
  ASSERT_EQ(printer.printed[0].size(), printer.printed[1].size());
  for (std::size_t i = 0; i < printer.printed[0].size(); ++i) {
    const DrawOp& a = printer.printed[0][i];
    const DrawOp& b = printer.printed[1][i];
    EXPECT_TRUE(a.kind == b.kind && a.from == b.from && a.to == b.to && a.text == b.text &&
                a.colour == b.colour && a.width == b.width && a.style == b.style)
        << "operation " << i;
  }
  EXPECT_TRUE(screen.ops().empty());
  // Printing uses dashed lines and a width of 12, so these two checks show that the pen is put
  // back to solid and 1 afterwards.
  EXPECT_EQ(printer.sheet().lineStyle(), LineStyle::Solid);
  EXPECT_EQ(printer.sheet().lineWidth(), 1);
}

// Decimal commas could change how the log's numbers are read as well as how labels are written, so
// both the screen and the page are compared. The reference is drawn before any comma locale is
// set.
TEST(PrintLogLocale, AChartAndItsPageAreTheSameUnderACommaLocale) {
  std::string why;
  ASSERT_TRUE(provideTestLocales(&why)) << why;
  struct Drawn {
    std::vector<DrawOp> screen;
    std::vector<DrawOp> page;
  };
  const auto draw = [] {
    ChartRig rig;
    rig.open(realisticCharge(), "Time: 2026-05-04 14:30", "Bench 3");
    // The screen operations are copied before the click, so the two recordings stay separate.
    Drawn drawn{rig.screen.ops(), {}};
    rig.window.getData().CmdPrint_Click();
    // A print that failed leaves the page empty rather than throwing. The check on the reference
    // page below keeps two empty pages from passing as equal.
    if (!rig.printer.printed.empty()) drawn.page = rig.printer.printed[0];
    return drawn;
  };
  const auto same = [](const std::vector<DrawOp>& x, const std::vector<DrawOp>& y) {
    // The form of std::equal with both end iterators also reports lists of different lengths as
    // unequal.
    return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const DrawOp& a, const DrawOp& b) {
      return a.kind == b.kind && a.from == b.from && a.to == b.to && a.text == b.text &&
             a.colour == b.colour && a.width == b.width && a.style == b.style;
    });
  };
  const Drawn expected = draw();
  ASSERT_FALSE(expected.page.empty());
  ASSERT_FALSE(expected.screen.empty());
  for (const char* name : kCommaLocales) {
    ScopedLocale locale(name);
    ASSERT_TRUE(locale.ok()) << name;
    const Drawn got = draw();
    EXPECT_TRUE(same(got.screen, expected.screen)) << name << ": the chart";
    EXPECT_TRUE(same(got.page, expected.page)) << name << ": the printed page";
  }
}

// The printer can refuse at the start or at the end. In both cases no page counts as printed, the
// printer's own message is shown once, and no success note follows.
TEST_F(PrintLogTest, APrinterThatFailsSaysWhy) {
  struct Case {
    const char* name;
    PrintStatus begin;
    PrintStatus end;
    std::size_t pages;
  };
  const Case cases[] = {
      {"cannot start", PrintStatus::failed("The printer is offline."), PrintStatus::done(), 0},
      {"cannot finish", PrintStatus::done(), PrintStatus::failed("The printer is offline."), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChartRig rig;
    rig.open(realisticCharge());
    rig.printer.beginResult = c.begin;
    rig.printer.endResult = c.end;
    rig.window.getData().CmdPrint_Click();
    EXPECT_EQ(rig.printer.printed.size(), c.pages);
    EXPECT_EQ(rig.dialogs.messages, (std::vector<std::string>{"The printer is offline."}));
    EXPECT_EQ(rig.dialogs.warnings, rig.dialogs.messages) << "a failure is a warning";
    EXPECT_TRUE(rig.dialogs.notes.empty());
  }
}

// The target alone decides the wording, as both cases use the same printer name. Success goes to
// the notes and not to the messages, which stay empty.
TEST_F(PrintLogTest, APrintSaysWhereThePageWent) {
  const struct {
    GetDataPage::PrintTarget target;
    const char* says;
  } cases[] = {
      {GetDataPage::PrintTarget::Printer, "Printed on Office-Laser"},
      {GetDataPage::PrintTarget::File, "Saved as Office-Laser"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    ChartRig rig;
    rig.open(realisticCharge());
    rig.printer.name = "Office-Laser";
    rig.window.getData().printOn(rig.printer, c.target);
    EXPECT_EQ(rig.printer.printed.size(), 1u);
    EXPECT_EQ(rig.dialogs.notes, std::vector<std::string>{c.says});
    EXPECT_TRUE(rig.dialogs.messages.empty());
  }
  // The button takes the Printer wording without being given a target.
  ChartRig viaButton;
  viaButton.open(realisticCharge());
  viaButton.printer.name = "Office-Laser";
  viaButton.window.getData().CmdPrint_Click();
  EXPECT_EQ(viaButton.dialogs.notes, std::vector<std::string>{"Printed on Office-Laser"});
}

// The plain window rig has no printer attached; the click must then give exactly one message.
TEST_F(PrintLogTest, AWindowWithoutAPrinterSaysThereIsNone) {
  WindowRig rig2;
  FrmMain& bare = rig2.window;
  openRealisticCharge(bare, rig2.logFiles, rig2.dialogs);
  bare.getData().CmdPrint_Click();
  EXPECT_EQ(rig2.dialogs.messages, (std::vector<std::string>{"No printer is available."}));
}

}  // namespace
}  // namespace qlx::test
