#pragma once

#include <QWidget>

#include "gui/ControlWidgets.h"

namespace qlx::gui {

/// Builds the port strip above the outer tab: "COM Ports :", the port list, the connection
/// label and the notice that names a device refused for lack of permission.
void buildPortStrip(QWidget* window, ControlWidgets& widgets);

}  // namespace qlx::gui
