#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

#include "gui/PageContext.h"

namespace qlx::gui {

/// Builds page "Profile": the nominal voltage, the rating label, the profile editor in its
/// frame, the notes and "OK". The combiners and values of a transition are named after its
/// caption as the model shows it.
void buildProfilePage(QWidget* page, const PageContext& context);

}  // namespace qlx::gui
