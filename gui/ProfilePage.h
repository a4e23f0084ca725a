#pragma once

#include <QPoint>
#include <QWidget>

#include "gui/ControlWidgets.h"

namespace qlx::gui {

/// Builds page "Profile": the nominal voltage, the rating label, the profile editor in its
/// frame, the notes and "OK". Designed positions are relative to the outer tab, whose
/// coordinates the page's top-left corner has at origin (pixels).
void buildProfilePage(QWidget* page, QPoint origin, ControlWidgets& widgets);

}  // namespace qlx::gui
