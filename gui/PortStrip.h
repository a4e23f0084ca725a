#pragma once

#include <QWidget>

#include "gui/ControlWidgets.h"

class QAbstractButton;

namespace qlx::gui {

/// Builds the port strip above the outer tab: "COM Ports :", the port list, the button that
/// scans the ports again, the connection label and the notice that names a device refused
/// for lack of permission. Gives the rescan button, which shows no control of the model.
QAbstractButton* buildPortStrip(QWidget* window, ControlWidgets& widgets);

}  // namespace qlx::gui
