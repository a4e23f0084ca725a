#pragma once

#include <QWidget>

#include "gui/ControlWidgets.h"
#include "shell/FrmMain.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace qlx {
class QtImageSurface;
}

namespace qlx::gui {

/// The main window: widgets for the controls the model displays, mirroring every change of
/// the model into them and forwarding the user's actions to the model's doors. It holds no
/// state of its own beyond the map from controls to widgets.
class MainWindow : public QWidget {
  Q_OBJECT

 public:
  /// Builds the widgets, shows the model's present state in them and starts observing it.
  /// The model must outlive the window's use of it; a destroyed window stops mirroring. The
  /// chart surface shows `chartSurface`, the surface the model draws its chart on.
  MainWindow(FrmMain& model, QtImageSurface& chartSurface, QWidget* parent = nullptr);

  /// The widget that shows a control, or null when the window does not display it.
  QWidget* widget(CtlId id) const { return widgets_.find(id); }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build(QtImageSurface& chartSurface);
  void connectWidgets();
  void addShortcuts();
  int scaled(int pixels) const;
  QSize scaled(QSize size) const;
  QRect scaled(QRect rect) const;
  void mirrorAll();
  void mirror(CtlId id, Prop prop);
  bool mirrorChartBox(CtlId id, QWidget* w);
  void mirrorText(CtlId id, QWidget* w, Prop prop);
  void mirrorList(CtlId id, QComboBox* list, Prop prop);
  void mirrorTab(QTabWidget* tab, Prop prop);
  void mirrorLabel(CtlId id, QLabel* label, Prop prop);
  void mirrorButton(CtlId id, QPushButton* button, Prop prop);
  void mirrorTable(QTableWidget* table, Prop prop);
  void mirrorCheck(CtlId id, QCheckBox* box, Prop prop);

  // Forwarding of the user's actions: one function per kind of event.
  void chosen(CtlId id, int index);
  void checked(CtlId id, bool on);
  void edited(CtlId id, const QString& text);
  void pageChosen(int page);
  void resized();
  void focusGained(CtlId id);
  void focusLost(CtlId id);
  void keyReleased(CtlId id, int key);
  void pressed(CtlId id);
  void rescanned();
  void savePdf();

  FrmMain& model_;
  ControlWidgets widgets_;
  /// The port strip's rescan button: a door to the model's rescan, enabled as the port list.
  QAbstractButton* rescan_ = nullptr;
  /// "Save as PDF…": prints the page "Print" prints to a file; shown and enabled as "Print".
  QAbstractButton* pdf_ = nullptr;
  /// The designed geometry's scale for the desktop's font: 1 at the designed font, never less.
  double scale_ = 1.0;
};

}  // namespace qlx::gui
