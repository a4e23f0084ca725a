#include "gui/PortStrip.h"

#include "gui/Geometry.h"
#include "gui/WidgetKit.h"

namespace qlx::gui {

void buildPortStrip(QWidget* window, ControlWidgets& widgets) {
  auto* ports = makeList(window, twipsRect(1920, 60, 1605, 0));
  widgets.add({Ctl::CboPort}, ports);
  // The caption arrives with the mirror, so it takes all the room up to the list.
  widgets.add({Ctl::Label0, 0}, makeCaptionBefore(window, ports, 0));
  // Wider than designed so "Connection OK" and "No Connection" are never cut.
  widgets.add({Ctl::Label0, 1}, makeLabel(window, twipsRect(3660, 120, 1500, 195)));

  // The notice takes the rest of the strip, in up to two lines, above the tab's top edge.
  auto* notice = makeLabel(window, twipsRect(5280, 30, 13995 - 5280 - 120, 480));
  notice->setWordWrap(true);
  notice->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  widgets.add({Ctl::PortNotice}, notice);
}

}  // namespace qlx::gui
