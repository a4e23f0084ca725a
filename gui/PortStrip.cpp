#include "gui/PortStrip.h"

#include <QComboBox>
#include <QStyle>
#include <QToolButton>

#include "gui/Geometry.h"
#include "gui/WidgetKit.h"
#include "shell/FrmMain.h"

namespace qlx::gui {

namespace {

QString toQString(const std::string& text) {
  return QString::fromStdString(text);
}

/// What a technician needs to find the adapter behind an entry: its path, and the adapter's
/// name, maker and serial number where the system knows them.
QString portToolTip(const PortDescription& port) {
  QStringList lines{toQString(port.device)};
  if (!port.description.empty()) lines << QStringLiteral("Adapter: ") + toQString(port.description);
  if (!port.manufacturer.empty()) lines << QStringLiteral("Maker: ") + toQString(port.manufacturer);
  if (!port.serialNumber.empty())
    lines << QStringLiteral("Serial number: ") + toQString(port.serialNumber);
  return lines.join(QLatin1Char('\n'));
}

/// Each entry's tool tip names its device; the list's own tip is the chosen entry's.
void showPortToolTips(const FrmMain& model, QComboBox* ports, Prop prop) {
  if (prop == Prop::Entries) {
    const auto& entries = model.controls().CboPort.entries;
    for (int i = 0; i < ports->count() && i < static_cast<int>(entries.size()); ++i) {
      ports->setItemData(i, portToolTip(model.portDescription(entries[i])), Qt::ToolTipRole);
    }
  }
  if (prop == Prop::Entries || prop == Prop::Index) {
    ports->setToolTip(ports->currentData(Qt::ToolTipRole).toString());
  }
}

}  // namespace

void buildPortStrip(QWidget* window, const PageContext& context, std::function<void()> onRescan) {
  ControlWidgets& widgets = context.widgets;
  auto* ports = makeList(window, twipsRect(1920, 60, 1605, 0));
  describe(ports, QStringLiteral("COM port"),
           QStringLiteral("Serial port of the charger; choosing it again connects again"));
  widgets.add({Ctl::CboPort}, ports);
  widgets.addStep({Ctl::CboPort}, [&model = context.model, ports](Prop prop) {
    showPortToolTips(model, ports, prop);
  });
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
  widgets.follow({Ctl::CboPort}, rescan);
  QObject::connect(rescan, &QAbstractButton::clicked, rescan, std::move(onRescan));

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
}

}  // namespace qlx::gui
