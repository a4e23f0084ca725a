#pragma once

#include <QTableWidget>

namespace qlx::gui {

/// The grid of the log. A download appends its records below the rows the grid shows once it
/// is full; then only the scroll bar changes, so the shown cells are not painted again for
/// every block that comes.
class LogGrid : public QTableWidget {
 public:
  explicit LogGrid(QWidget* parent = nullptr);

  /// Lays out the rows again; when rows were only appended below those shown since the last
  /// layout, only the scroll bars and headers follow and the shown cells stay as they are.
  void doItemsLayout() override;

 protected:
  void rowsInserted(const QModelIndex& parent, int start, int end) override;
  void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
  void reset() override;
  void changeEvent(QEvent* event) override;

 private:
  // True when something besides rows appended below the shown ones changed since the last
  // whole layout.
  bool layoutOwed_ = true;
};

}  // namespace qlx::gui
