#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstdlib>

#include "gui/MainWindow.h"
#include "gui/NetworkPortButton.h"
#include "gui/QtDialogs.h"
#include "platform/Calendar.h"
#include "platform/PortMap.h"
#include "platform/TextFiles.h"
#include "platform/qt/QtEventPump.h"
#include "platform/qt/QtFiles.h"
#include "platform/qt/QtSerialLink.h"
#include "platform/qt/drawing/QtImageSurface.h"
#include "shell/FrmMain.h"
#include "tests/gui/WidgetProbe.h"

namespace qlx::test {
namespace {

TEST(NetworkPortButton, StandsBesideTheRescanButtonAndTheListNamesEachNetworkAddress) {
  // A port nothing listens on: listed all the same, and refused when asked.
  std::uint16_t closed = 0;
  {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    closed = probe.serverPort();
  }
  const std::string address = "tcp://127.0.0.1:" + std::to_string(closed);
  PortMap map;
  map.set(5, address);
  QtSerialLink serial(map);
  QtEventPump pump;
  QtDialogs dialogs;
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QtFiles files(folder.path());
  NoTextFiles logFiles;
  SystemCalendar calendar;
  QtImageSurface chart;
  FrmMain model({serial, pump, dialogs, files, logFiles, calendar, &chart}, Version{1, 0, 0});
  gui::MainWindow window(model, chart);
  gui::addNetworkPortButton(
      &window, model, [&serial](const std::string& device) { return serial.placeDevice(device); });
  model.Form_Load();
  window.show();

  auto* rescan = window.findChild<QToolButton*>(QStringLiteral("rescanPorts"));
  auto* add = window.findChild<QToolButton*>(QStringLiteral("addNetworkPort"));
  ASSERT_NE(rescan, nullptr);
  ASSERT_NE(add, nullptr);
  EXPECT_GT(add->x(), rescan->geometry().right());
  EXPECT_EQ(add->y(), rescan->y());
  EXPECT_FALSE(add->geometry().intersects(window.widget({Ctl::Label0, 1})->geometry()));
  EXPECT_NE(add->toolTip().indexOf(QStringLiteral("rfc2217://HOST:PORT")), -1);

  auto* ports = qobject_cast<QComboBox*>(window.widget({Ctl::CboPort}));
  ASSERT_NE(ports, nullptr);
  ASSERT_EQ(ports->count(), 1);
  EXPECT_EQ(ports->itemText(0), QStringLiteral("Com5"));
  EXPECT_EQ(ports->itemData(0, Qt::ToolTipRole).toString(), QString::fromStdString(address));
  EXPECT_NE(model.controls().PortNotice.caption.find(address + ": connection refused"),
            std::string::npos)
      << model.controls().PortNotice.caption;
  window.close();
}

}  // namespace
}  // namespace qlx::test
