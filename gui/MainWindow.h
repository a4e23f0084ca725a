#pragma once

#include <QWidget>
#include <memory>
#include <optional>

#include "gui/ControlMirror.h"
#include "gui/ControlWidgets.h"
#include "gui/FontScale.h"
#include "shell/FrmMain.h"

namespace qlx {
class QtDialogs;
class QtImageSurface;
}  // namespace qlx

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
  /// The model's message boxes: one raised by a focus change or a key waits until the keys
  /// typed before it have reached their fields.
  void setDialogs(QtDialogs& dialogs) { dialogs_ = &dialogs; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build(QtImageSurface& chartSurface);
  void connectWidgets();
  void mirror(CtlId id, Prop prop) { mirror_->show(id, prop); }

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

  FrmMain& model_;
  ControlWidgets widgets_;
  FontScale scale_;
  std::unique_ptr<ControlMirror> mirror_;
  /// The control that had the focus when the window lost it, until the window has it back.
  std::optional<CtlId> heldFocus_;
  QtDialogs* dialogs_ = nullptr;
};

}  // namespace qlx::gui
