#include "gui/PortStrip.h"

#include <QStyle>
#include <QToolButton>

#include "gui/Geometry.h"
#include "gui/WidgetKit.h"

namespace qlx::gui {

QAbstractButton* buildPortStrip(QWidget* window, ControlWidgets& widgets) {
  auto* ports = makeList(window, twipsRect(1920, 60, 1605, 0));
  describe(ports, QStringLiteral("COM port"),
           QStringLiteral("Serial port of the charger; choosing it again connects again"));
  widgets.add({Ctl::CboPort}, ports);
  // The caption arrives with the mirror, so it takes all the room up to the list.
  auto* caption = makeCaptionBefore(window, ports, 0);
  caption->setBuddy(ports);
  widgets.add({Ctl::Label0, 0}, caption);

  // A small square button beside the list, as high as the list.
  auto* rescan = new QToolButton(window);
  rescan->setIcon(rescan->style()->standardIcon(QStyle::SP_BrowserReload));
  rescan->setText(QStringLiteral("Rescan"));
  rescan->setToolButtonStyle(rescan->icon().isNull() ? Qt::ToolButtonTextOnly
                                                     : Qt::ToolButtonIconOnly);
  rescan->setGeometry(ports->x() + ports->width() + 3, ports->y(), ports->height(),
                      ports->height());
  rescan->setToolTip(
      QStringLiteral("Scan the ports again, for an adapter plugged in since "
                     "start-up, and connect again (F5)"));
  describe(rescan, QStringLiteral("Rescan ports"),
           QStringLiteral("Lists adapters plugged in since start-up and connects again (F5)"));
  rescan->setObjectName(QStringLiteral("rescanPorts"));

  // Wider than designed so the longest state ("The charger stopped answering", "Looking for
  // the charger…") is never cut; it starts after the rescan button.
  constexpr int kStateLeft = 3660 + 360;
  constexpr int kStateWidth = 3000;
  auto* state = makeLabel(window, twipsRect(kStateLeft, 120, kStateWidth, 195));
  state->setAccessibleDescription(QStringLiteral("Connection state"));
  widgets.add({Ctl::Label0, 1}, state);

  // The notice takes the rest of the strip, in up to two lines, above the tab's top edge.
  constexpr int kNoticeLeft = kStateLeft + kStateWidth + 120;
  auto* notice = makeLabel(window, twipsRect(kNoticeLeft, 30, 13995 - kNoticeLeft - 120, 480));
  notice->setWordWrap(true);
  notice->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  widgets.add({Ctl::PortNotice}, notice);
  return rescan;
}

}  // namespace qlx::gui
