#pragma once

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;

namespace qlx {
class FrmMain;
}

namespace qlx::gui {

/// "Archive…" of the Get Data page: a charger of the archive and a period (the last day,
/// week or month, all of it, or two dates). "Show" puts the period on the page as "Open"
/// puts a file there, so the page's table, chart, Save and Print work on it; "Save…" and
/// "Print" do so at once.
class ArchiveDialog : public QDialog {
 public:
  ArchiveDialog(FrmMain& model, QWidget* parent);

 private:
  /// The period's records shown on the page; false, with a message, when there are none.
  bool showPeriod();
  void periodChanged();

  FrmMain& model_;
  QComboBox* charger_;
  QComboBox* period_;
  QDateEdit* from_;
  QDateEdit* to_;
  QLabel* summary_;
};

}  // namespace qlx::gui
