/*
 * Puts a tool button beside the port strip's rescan button and runs what its click starts: ask for
 * an address, parse it, place it in the port map, store it, rescan and choose the new entry. The
 * rescan button is found by its object name, so the port strip has to be built first; without it
 * nothing is added. Storing and reading back share one string list in the window's settings.
 */
#include "gui/NetworkPortButton.h"

#include <QAbstractButton>
#include <QInputDialog>
#include <QMessageBox>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

#include "gui/Settings.h"
#include "platform/NetworkAddress.h"
#include "platform/PortMap.h"
#include "shell/FrmMain.h"

namespace qlx::gui {

namespace {

const QString kNetworkPortsKey = QStringLiteral("ports/network");

void remember(const QString& address) {
  QSettings settings = windowSettings();
  QStringList ports = settings.value(kNetworkPortsKey).toStringList();
  // An address entered again keeps its first place in the list, which holds the order of adding.
  if (!ports.contains(address)) ports << address;
  settings.setValue(kNetworkPortsKey, ports);
}

void askAndConnect(QWidget* window, FrmMain& model, const PlaceDevice& place,
                   QAbstractButton* rescan) {
  // The add button copies the enabled state only once, when it is built, so the present state is
  // checked at each click.
  if (!rescan->isEnabled()) return;
  bool ok = false;
  const QString text = QInputDialog::getText(
      window, QStringLiteral("Add a network port"),
      QStringLiteral("Serial device server (tcp://HOST:PORT or rfc2217://HOST:PORT):"),
      QLineEdit::Normal, QStringLiteral("rfc2217://"), &ok);
  if (!ok || text.trimmed().isEmpty()) return;
  std::string why;
  const auto address = parseNetworkAddress(text.trimmed().toStdString(), &why);
  if (!address) {
    QMessageBox::warning(window, QStringLiteral("Add a network port"), QString::fromStdString(why));
    return;
  }
  // Placing comes before storing, so an address that finds no free port is not remembered.
  const auto n = place(address->text());
  if (!n) {
    QMessageBox::warning(window, QStringLiteral("Add a network port"),
                         QStringLiteral("All ports Com1 to Com32 are taken."));
    return;
  }
  remember(QString::fromStdString(address->text()));
  // The scan lists it; choosing it connects there, as the user choosing it would.
  rescan->click();
  const auto& entries = model.controls().CboPort.entries;
  // The position in the list need not match the port number, so the entry is looked up by name
  // after the rescan; if it is not listed, nothing is chosen.
  const auto at = std::find(entries.begin(), entries.end(), PortMap::entryName(*n));
  if (at != entries.end()) {
    model.form().userChoose({Ctl::CboPort}, static_cast<int>(at - entries.begin()));
  }
}

}  // namespace

QStringList rememberedNetworkPorts() {
  QStringList ports;
  for (const QString& port : windowSettings().value(kNetworkPortsKey).toStringList()) {
    // Entries that do not parse are left out of the result but stay in the settings.
    if (parseNetworkAddress(port.toStdString())) ports << port;
  }
  return ports;
}

void addNetworkPortButton(QWidget* window, FrmMain& model, PlaceDevice place) {
  auto* rescan = window->findChild<QToolButton*>(QStringLiteral("rescanPorts"));
  if (rescan == nullptr) return;
  auto* add = new QToolButton(window);
  add->setText(QStringLiteral("Add a network port…"));
  add->setIcon(add->style()->standardIcon(QStyle::SP_DriveNetIcon));
  add->setToolButtonStyle(add->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
  add->setToolTip(
      QStringLiteral("Add a network port: a charger behind a serial device server, "
                     "tcp://HOST:PORT or rfc2217://HOST:PORT; remembered between runs"));
  add->setAccessibleName(QStringLiteral("Add a network port"));
  add->setObjectName(QStringLiteral("addNetworkPort"));
  // With a rescan button 24 wide at x 100, the new one starts at 127 and its neighbours move right
  // by 27.
  const QRect beside = rescan->geometry().translated(rescan->width() + 3, 0);
  // What stands to the right of the rescan button in its row moves over to make room; the
  // last of it, which reaches the window's edge, gives up that room.
  const int room = beside.width() + 3;
  QWidget* last = nullptr;
  for (QWidget* other : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    // Widgets starting left of the new place or below the rescan button's row stay put.
    if (other == rescan || other == add || other->x() < beside.x() ||
        other->y() > rescan->geometry().bottom()) {
      continue;
    }
    other->move(other->x() + room, other->y());
    if (last == nullptr || other->x() > last->x()) last = other;
  }
  if (last != nullptr) last->resize(std::max(0, last->width() - room), last->height());
  add->setGeometry(beside);
  add->setEnabled(rescan->isEnabled());
  // The model is captured by reference and must outlive the button; `place` is copied.
  QObject::connect(add, &QAbstractButton::clicked, add, [window, &model, place, rescan] {
    askAndConnect(window, model, place, rescan);
  });
}

}  // namespace qlx::gui
