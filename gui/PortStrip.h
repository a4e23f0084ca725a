#pragma once

#include <QWidget>
#include <functional>

#include "gui/PageContext.h"

namespace qlx::gui {

/// Builds the port strip above the outer tab: "COM Ports :", the port list with a tool tip
/// for each entry, the button that scans the ports again (`onRescan`; it follows the list's
/// enabled state), the connection label and the notice that names a device refused for lack
/// of permission.
void buildPortStrip(QWidget* window, const PageContext& context, std::function<void()> onRescan);

}  // namespace qlx::gui
