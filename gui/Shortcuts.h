#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "form/ControlId.h"
#include "gui/ControlWidgets.h"

namespace qlx::gui {

/// The doors a shortcut opens: the model's button press, the page choice and the rescan.
struct ShortcutDoors {
  std::function<void(CtlId)> press;
  std::function<void(int)> choosePage;
  std::function<void()> rescan;
};

/// Adds the window's shortcut keys. Buttons are pressed through the model's door, which
/// leaves a disabled button alone.
void addShortcuts(QWidget* window, const ControlWidgets& widgets, const ShortcutDoors& doors);

}  // namespace qlx::gui
