#include "gui/LogGrid.h"

#include <QEvent>

namespace qlx::gui {

LogGrid::LogGrid(QWidget* parent) : QTableWidget(parent) {
  QAbstractItemModel* rows = model();
  const auto owe = [this] { layoutOwed_ = true; };
  connect(rows, &QAbstractItemModel::columnsInserted, this, owe);
  connect(rows, &QAbstractItemModel::columnsRemoved, this, owe);
  connect(rows, &QAbstractItemModel::layoutChanged, this, owe);
  connect(rows, &QAbstractItemModel::modelReset, this, owe);
}

void LogGrid::doItemsLayout() {
  if (!layoutOwed_) {
    updateGeometries();
    return;
  }
  QTableWidget::doItemsLayout();
  layoutOwed_ = false;
}

void LogGrid::rowsInserted(const QModelIndex& parent, int start, int end) {
  // The row at the bottom edge of the shown cells: none while they do not fill the grid (the
  // new rows may then be shown), or one of the new ones where the header has them already.
  const int lastShown = rowAt(viewport()->height() - 1);
  if (parent.isValid() || lastShown < 0 || start <= lastShown) layoutOwed_ = true;
  QTableWidget::rowsInserted(parent, start, end);
}

void LogGrid::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
  layoutOwed_ = true;
  QTableWidget::rowsAboutToBeRemoved(parent, start, end);
}

void LogGrid::reset() {
  layoutOwed_ = true;
  QTableWidget::reset();
}

void LogGrid::changeEvent(QEvent* event) {
  // A new font, style, palette or direction changes every cell.
  switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::LocaleChange:
      layoutOwed_ = true;
      break;
    default:
      break;
  }
  QTableWidget::changeEvent(event);
}

}  // namespace qlx::gui
