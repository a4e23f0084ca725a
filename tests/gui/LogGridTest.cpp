#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include "gui/LogGrid.h"

namespace qlx::gui {
namespace {

// Counts the paintings of the cells (the grid's viewport).
class PaintCount : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

void appendRows(QTableWidget& grid, int rows) {
  const int from = grid.rowCount();
  grid.setRowCount(from + rows);
  for (int r = from; r < from + rows; ++r) {
    for (int c = 0; c < grid.columnCount(); ++c) {
      grid.setItem(r, c, new QTableWidgetItem(QString::number(r * 10 + c)));
    }
  }
}

struct GridCase {
  const char* name;
  int rowsBefore;
  int appended;
  bool removeFirst;  ///< a row is removed before the append
  bool painted;
};

// Names the case in test listings.
void PrintTo(const GridCase& c, std::ostream* os) {
  *os << c.name;
}

class LogGridPainting : public ::testing::TestWithParam<GridCase> {};

// Records appended below a full grid change only the scroll bar; whatever else changes the
// shown cells paints them again.
TEST_P(LogGridPainting, PaintsTheCellsOnlyWhenTheShownOnesChange) {
  const GridCase& c = GetParam();
  LogGrid grid;
  grid.setColumnCount(5);
  grid.verticalHeader()->hide();  // as the log's grid has it
  grid.resize(300, 200);
  appendRows(grid, c.rowsBefore);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  QTest::qWait(50);
  PaintCount count;
  grid.viewport()->installEventFilter(&count);
  const int rangeBefore = grid.verticalScrollBar()->maximum();

  if (c.removeFirst) grid.removeRow(0);
  appendRows(grid, c.appended);
  QTest::qWait(50);

  EXPECT_EQ(count.paints > 0, c.painted) << count.paints << " paintings";
  EXPECT_GT(grid.verticalScrollBar()->maximum(), rangeBefore) << "the scroll bar follows";
  EXPECT_EQ(grid.item(grid.rowCount() - 1, 4)->text(),
            QString::number((c.rowsBefore + c.appended - (c.removeFirst ? 1 : 0)) * 10 - 6));
}

INSTANTIATE_TEST_SUITE_P(LogGrid, LogGridPainting,
                         ::testing::Values(GridCase{"BelowAFullGrid", 40, 10, false, false},
                                           GridCase{"IntoAGridNotYetFull", 3, 40, false, true},
                                           GridCase{"AfterARowWasRemoved", 40, 10, true, true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace qlx::gui
