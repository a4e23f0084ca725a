#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "form/ControlId.h"
#include "gui/ControlWidgets.h"

namespace qlx::gui {

/// The doors a shortcut opens: the model's button press and the rescan.
struct ShortcutDoors {
  std::function<void(CtlId)> press;
  std::function<void()> rescan;
};

/// A caption with the mnemonic of its control marked (Qt's '&'), where the control has one
/// and its letter is in the caption. Pages of the outer tab are `{Ctl::Tab1, page}`.
QString withMnemonic(CtlId id, const QString& caption);

/// Every key of the window, on one line: "Keys: Alt+P page Profile, …".
QString keysLine();

/// Adds the window's shortcut keys beside the captions' mnemonics: the Ctrl keys and F5, and
/// the request buttons' and OK's Alt keys from the other page, where their mnemonic is not
/// live. Buttons are pressed through the model's door, which leaves a disabled button alone.
void addShortcuts(QWidget* window, ControlWidgets& widgets, const ShortcutDoors& doors);

}  // namespace qlx::gui
