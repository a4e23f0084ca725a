#pragma once

#include <QPoint>

#include "gui/ControlWidgets.h"
#include "gui/FontScale.h"

namespace qlx {
class FrmMain;
}

namespace qlx::gui {

/// What the building of a page works with: the model its controls show, the registry its
/// widgets, followers and steps go into, the font's scale, and where the page's top-left
/// corner lies in the outer tab's designed coordinates (pixels).
struct PageContext {
  FrmMain& model;
  ControlWidgets& widgets;
  FontScale scale;
  QPoint origin;
};

}  // namespace qlx::gui
