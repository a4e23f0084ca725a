/*
 * Adds the network port button to a window whose port map holds one network address that refuses
 * connections, then checks where the button stands, how the port list names the address and what
 * the notice says about the failure.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QToolButton>
#include <cstdlib>

#include "gui/NetworkPortButton.h"
#include "tests/gui/QtWindowRig.h"
#include "tests/gui/WidgetProbe.h"

namespace qlx::test {
namespace {

TEST(NetworkPortButton, StandsBesideTheRescanButtonAndTheListNamesEachNetworkAddress) {
  // A port nothing listens on: listed all the same, and refused when asked.
  std::uint16_t closed = 0;
  {
    // Port 0 lets the system pick a free port. The probe stops listening when the block ends, so a
    // later connection to that number is refused.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    closed = probe.serverPort();
  }
  const std::string address = "tcp://127.0.0.1:" + std::to_string(closed);
  PortMap map;
  // The map's number gives the entry its name: 5 is listed as Com5.
  map.set(5, address);
  QtWindowRig rig(map);
  ASSERT_TRUE(rig.folder.isValid());
  FrmMain& model = rig.model;
  gui::MainWindow& window = rig.window;
  gui::addNetworkPortButton(
      &window, model, [&rig](const std::string& device) { return rig.serial.placeDevice(device); });
  model.Form_Load();
  window.show();

  auto* rescan = window.findChild<QToolButton*>(QStringLiteral("rescanPorts"));
  auto* add = window.findChild<QToolButton*>(QStringLiteral("addNetworkPort"));
  ASSERT_NE(rescan, nullptr);
  ASSERT_NE(add, nullptr);
  // Positions are compared after show(), once the layout has placed the buttons.
  EXPECT_GT(add->x(), rescan->geometry().right());
  EXPECT_EQ(add->y(), rescan->y());
  EXPECT_FALSE(add->geometry().intersects(window.widget({Ctl::Label0, 1})->geometry()));
  EXPECT_NE(add->toolTip().indexOf(QStringLiteral("rfc2217://HOST:PORT")), -1);

  auto* ports = qobject_cast<QComboBox*>(window.widget({Ctl::CboPort}));
  ASSERT_NE(ports, nullptr);
  ASSERT_EQ(ports->count(), 1);
  EXPECT_EQ(ports->itemText(0), QStringLiteral("Com5"));
  EXPECT_EQ(ports->itemData(0, Qt::ToolTipRole).toString(), QString::fromStdString(address));
  // The notice must give both the address and the reason.
  EXPECT_NE(model.controls().PortNotice.caption.find(address + ": connection refused"),
            std::string::npos)
      << model.controls().PortNotice.caption;
  window.close();
}

}  // namespace
}  // namespace qlx::test
