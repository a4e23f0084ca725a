#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <string>

#include "gui/MainWindow.h"
#include "platform/Calendar.h"
#include "platform/PortMap.h"
#include "platform/TextFiles.h"
#include "platform/qt/QtEventPump.h"
#include "platform/qt/QtFiles.h"
#include "platform/qt/QtProfileFiles.h"
#include "platform/qt/QtSerialLink.h"
#include "platform/qt/drawing/QtImageSurface.h"
#include "shell/FrmMain.h"
#include "tests/gui/Simulator.h"
#include "tests/gui/WidgetProbe.h"
#include "tests/support/ScriptedDialogs.h"

namespace qlx::test {
namespace {

const QColor kRed(0xFF, 0x00, 0x00);

/// The real window against the simulated charger on a pseudo-terminal, its message boxes
/// scripted and its copies before a write kept in a folder of its own.
struct SimulatedWindow {
  explicit SimulatedWindow(const QStringList& faults)
      : simulator(QStringList{QStringLiteral("--baud"), QStringLiteral("0"),
                              QStringLiteral("--hold-time")} +
                  faults) {}

  void start() {
    window.show();
    model.Form_Load();
  }
  QWidget* widget(CtlId id) { return window.widget(id); }
  const Controls& c() const { return model.controls(); }

  static PortMap onCom3(const std::string& device) {
    PortMap map;
    map.set(3, device);
    return map;
  }

  Simulator simulator;
  QtSerialLink serial{onCom3(simulator.device())};
  QtEventPump pump;
  ScriptedDialogs dialogs;
  QTemporaryDir folder;
  QtFiles files{folder.path()};
  NoTextFiles logFiles;
  SystemCalendar calendar;
  QtImageSurface chart;
  QtProfileFiles profileFiles{folder.path()};
  FrmMain model{{.serial = serial,
                 .pump = pump,
                 .dialogs = dialogs,
                 .files = files,
                 .textFiles = logFiles,
                 .calendar = calendar,
                 .chartSurface = &chart,
                 .profileFiles = &profileFiles},
                Version{1, 0, 0}};
  gui::MainWindow window{model, chart};
};

TEST(WriteBackTest, AValueTheChargerHoldsOtherwiseShowsInItsFieldInRed) {
  if (!QFileInfo::exists(simulatorPath()))
    GTEST_SKIP() << "no simulator at " << simulatorPath().toStdString();
  // Stage 1's voltage, 05A0 (14.4 V), is stored with its low byte ten lower: 0596, 14.3 V.
  SimulatedWindow w({QStringLiteral("--store-off-by"), QStringLiteral("53:3:-10")});
  ASSERT_FALSE(w.simulator.device().empty()) << "the simulator named no device";
  w.start();
  ASSERT_EQ(w.c().Label0[1].caption, "Connection OK");
  ASSERT_EQ(shown(w.widget({Ctl::Txt2, 0})), "14.4");

  w.model.form().userPress({Ctl::CmdOK});
  ASSERT_EQ(w.dialogs.messages.size(), 1u);
  EXPECT_TRUE(w.dialogs.messages[0].starts_with("Fail !")) << w.dialogs.messages[0];
  EXPECT_EQ(shown(w.widget({Ctl::Txt2, 0})), "14.3") << "what the charger holds";
  EXPECT_EQ(textColour(w.widget({Ctl::Txt2, 0})), kRed);
  EXPECT_NE(textColour(w.widget({Ctl::Txt2, 1})), kRed);

  // Typed over, the field is the user's again.
  w.model.form().setText({Ctl::Txt2, 0}, "14.4");
  EXPECT_NE(textColour(w.widget({Ctl::Txt2, 0})), kRed);
}

}  // namespace
}  // namespace qlx::test
