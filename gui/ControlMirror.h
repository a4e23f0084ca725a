#pragma once

#include <QWidget>

#include "form/ControlId.h"
#include "gui/ControlWidgets.h"
#include "gui/FontScale.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace qlx {
class FrmMain;
}

namespace qlx::gui {

/// Shows the model's controls in their widgets, one function per kind of control. What is
/// particular to one control is the owning page's: its followers and page steps, which the
/// mirror runs after the kind's own part.
class ControlMirror {
 public:
  ControlMirror(const FrmMain& model, const ControlWidgets& widgets, QWidget* window,
                FontScale scale)
      : model_(model), widgets_(widgets), window_(window), scale_(scale) {}

  /// Shows every property of every displayed control, and the caption.
  void all() const;
  /// Shows one property of one control, with the control's own signals blocked so that
  /// showing never forwards the change back to the model.
  void show(CtlId id, Prop prop) const;

 private:
  void text(CtlId id, QWidget* w, Prop prop) const;
  void list(CtlId id, QComboBox* list, Prop prop) const;
  void tab(QTabWidget* tab, Prop prop) const;
  void label(CtlId id, QLabel* label, Prop prop) const;
  void button(CtlId id, QPushButton* button, Prop prop) const;
  void table(QTableWidget* table, Prop prop) const;
  void check(CtlId id, QCheckBox* box, Prop prop) const;
  void follow(CtlId id, Prop prop, bool on) const;

  const FrmMain& model_;
  const ControlWidgets& widgets_;
  QWidget* window_;
  FontScale scale_;
};

}  // namespace qlx::gui
