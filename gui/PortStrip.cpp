#include "gui/PortStrip.h"

#include "gui/Geometry.h"
#include "gui/WidgetKit.h"

namespace qlx::gui {

void buildPortStrip(QWidget* window, ControlWidgets& widgets) {
  auto* ports = makeList(window, twipsRect(1920, 60, 1605, 0));
  describe(ports, QStringLiteral("COM port"),
           QStringLiteral("Serial port of the charger; F5 connects to it again"));
  widgets.add({Ctl::CboPort}, ports);
  // The caption arrives with the mirror, so it takes all the room up to the list.
  auto* caption = makeCaptionBefore(window, ports, 0);
  caption->setBuddy(ports);
  widgets.add({Ctl::Label0, 0}, caption);
  // Wider than designed so "Connection OK" and "No Connection" are never cut.
  auto* state = makeLabel(window, twipsRect(3660, 120, 1500, 195));
  state->setAccessibleDescription(QStringLiteral("Connection state"));
  widgets.add({Ctl::Label0, 1}, state);

  // The notice takes the rest of the strip, in up to two lines, above the tab's top edge.
  auto* notice = makeLabel(window, twipsRect(5280, 30, 13995 - 5280 - 120, 480));
  notice->setWordWrap(true);
  notice->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  widgets.add({Ctl::PortNotice}, notice);
}

}  // namespace qlx::gui
