#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

#include "gui/ControlWidgets.h"

namespace qlx::gui {

/// Builds page "Profile": the nominal voltage, the rating label, the profile editor in its
/// frame, the notes and "OK". Designed positions are relative to the outer tab, whose
/// coordinates the page's top-left corner has at origin (pixels).
void buildProfilePage(QWidget* page, QPoint origin, ControlWidgets& widgets);

/// Names the combiners and values of transition k after its caption (e.g. "Stage 3 to 1"),
/// so a screen reader says which stages a condition joins.
void nameTransition(const ControlWidgets& widgets, int k, const QString& caption);

}  // namespace qlx::gui
