/*
 * Checks the amp hours summed from a log table's currents, and what the range and description
 * fields do when they are left. The amp-hour tests build their tables through tableOfCurrents; the
 * field tests set a control's text on a fresh DataRig, call the handler directly and read the text
 * back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "datalog/AmpHours.h"
#include "link/NumberText.h"
#include "tests/datalog/DataRig.h"

namespace qlx::test {
namespace {

LogTable tableOfCurrents(const std::vector<const char*>& currents) {
  LogTable table;
  table.resetToHeader();
  // Only the current, in the third column, varies; the other cells are filler.
  for (const char* i : currents) table.addRow(std::string("1\t13.5\t") + i + "\t12.8\t12.7");
  return table;
}

// The result has an entry for each table row, header included, so one record gives {0, 0}. From 6
// to 6 A adds 6 / 6 = 1, and from 6 to 3 A adds 4.5 / 6 = 0.75.
TEST(AmpHours, AddTheMeanOfNeighbouringCurrentsOverTenMinutes) {
  const struct {
    const char* name;
    std::vector<const char*> currents;
    std::vector<float> ampHours;
  } cases[] = {
      {"6, 6, 3 A", {"6", "6", "3"}, {0, 0, 1, 1.75f}},
      {"seven records at 6 A make an hour at 6 A",
       {"6", "6", "6", "6", "6", "6", "6"},
       {0, 0, 1, 2, 3, 4, 5, 6}},
      {"not a number reads as 0", {"6", "x", "6.00"}, {0, 0, 0.5f, 1}},
      {"a discharge counts down", {"-3", "-3"}, {0, 0, -0.5f}},
      {"one record", {"9"}, {0, 0}},
      {"header only", {}, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto a = cumulativeAmpHours(tableOfCurrents(c.currents));
    ASSERT_EQ(a.size(), c.ampHours.size());
    for (std::size_t r = 0; r < a.size(); ++r) EXPECT_FLOAT_EQ(a[r], c.ampHours[r]) << r;
  }
}

TEST(AmpHours, ADayOfRecordsFollowsTheTrapezoidRule) {
  // A day of currents that rise, fall and carry two decimals, as a charge does.
  std::vector<std::string> texts;
  std::vector<double> amps;
  for (int k = 0; k < 144; ++k) {
    // Rounded to two decimals, so that the expected sum uses the values the cell texts hold.
    const double i = std::round(100.0 * (10.0 + 8.0 * std::sin(k * 0.11) - 0.05 * k)) / 100.0;
    amps.push_back(i);
    texts.push_back(fixedText(i, 2));
  }
  // Taken only once texts is complete: a growing vector moves its strings and would leave these
  // pointers dangling.
  std::vector<const char*> cells;
  for (const auto& t : texts) cells.push_back(t.c_str());
  const auto a = cumulativeAmpHours(tableOfCurrents(cells));
  ASSERT_EQ(a.size(), 145u);
  double expected = 0;
  for (std::size_t k = 1; k < amps.size(); ++k) {
    expected += (amps[k - 1] + amps[k]) / 2.0 * (10.0 / 60.0);
    EXPECT_NEAR(a[k + 1], expected, 1e-4 * std::max(1.0, std::abs(expected))) << k + 1;
  }
}

// Blank, zero or unreadable text becomes 1, while -3 and 7.5 stay; the other field must not
// change.
TEST(RangeFields, LeavingOneWritesItsNumberOrOne) {
  const struct {
    const char* entered;
    const char* shown;
  } cases[] = {
      {"", "1"},      {"0", "1"},     {"abc", "1"}, {"7.0", "7"},
      {" 12 ", "12"}, {"7.5", "7.5"}, {"-3", "-3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entered);
    DataRig rig;
    rig.window.form().setText({Ctl::TxtRow, 1}, c.entered);
    rig.window.getData().TxtRow_LostFocus(1);
    EXPECT_EQ(rig.c().TxtRow[1].text, c.shown);
    EXPECT_EQ(rig.c().TxtRow[0].text, "");
  }
}

TEST(DescriptionField, LeavingItOrEnterTrimsTheBlanks) {
  const struct {
    const char* name;
    int keyCode;  // 0: the field is left
    const char* shown;
  } cases[] = {
      {"left", 0, "pack 7"},
      {"Enter", 13, "pack 7"},
      {"another key changes nothing", 65, "  pack 7  "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataRig rig;
    rig.window.form().setText({Ctl::TxtGetDesc}, "  pack 7  ");
    if (c.keyCode == 0) {
      rig.window.getData().TxtGetDesc_LostFocus();
    } else {
      // Trimming on other keys would remove a blank just typed between two words.
      rig.window.getData().TxtGetDesc_KeyUp(c.keyCode);
    }
    EXPECT_EQ(rig.c().TxtGetDesc.text, c.shown);
  }
}

}  // namespace
}  // namespace qlx::test
