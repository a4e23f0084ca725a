#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <array>
#include <string>

#include "gui/MainWindow.h"
#include "gui/QtDialogs.h"
#include "platform/Calendar.h"
#include "platform/PortMap.h"
#include "platform/TextFiles.h"
#include "platform/qt/QtEventPump.h"
#include "platform/qt/QtFiles.h"
#include "platform/qt/QtProfileFiles.h"
#include "platform/qt/QtSerialLink.h"
#include "platform/qt/drawing/QtImageSurface.h"
#include "profile/ProfileFileFormat.h"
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

// A page refused part-way on the real line: the message offers the copy, and writing it back
// leaves the charger with the profile it had before the write.
TEST(WriteBackTest, ARefusedPageThenWriteTheCopyBackPutsTheProfileBack) {
  if (!QFileInfo::exists(simulatorPath()))
    GTEST_SKIP() << "no simulator at " << simulatorPath().toStdString();
  SimulatedWindow w({QStringLiteral("--wrong-ack"), QStringLiteral("53:once")});
  ASSERT_FALSE(w.simulator.device().empty()) << "the simulator named no device";
  w.start();
  ASSERT_EQ(w.c().Label0[1].caption, "Connection OK");
  const StoredProfile before = StoredProfile::of(w.model.profile().store(), 0);
  ASSERT_NE(before.ProfProtect[0][4], "20");

  Form& form = w.model.form();
  form.setText({Ctl::Txt1, 4}, "20");
  form.setText({Ctl::Txt2, 0}, "14.6");
  w.dialogs.takeOffers = {true};
  form.userPress({Ctl::CmdOK});
  ASSERT_EQ(w.dialogs.offers, std::vector<std::string>{"Write the copy back"});
  ASSERT_EQ(w.dialogs.messages.size(), 2u);
  EXPECT_TRUE(w.dialogs.messages[0].starts_with(
      "Fail !\nProfile 1: charge stages were not acknowledged. The charger acknowledged: "
      "protection conditions.\n"))
      << w.dialogs.messages[0];
  EXPECT_TRUE(w.dialogs.messages[1].starts_with(
      "OK !\nProfile 1 written back from the copy and read back."))
      << w.dialogs.messages[1];
  EXPECT_EQ(shown(w.widget({Ctl::Txt1, 4})).toStdString(), before.ProfProtect[0][4]);

  // Read again from the charger: the profile it had before the write.
  form.userChoose({Ctl::CboPort}, w.c().CboPort.index);
  ASSERT_EQ(w.c().Label0[1].caption, "Connection OK");
  const StoredProfile after = StoredProfile::of(w.model.profile().store(), 0);
  EXPECT_EQ(after.ProfGeneral, before.ProfGeneral);
  EXPECT_EQ(after.ProfProtect, before.ProfProtect);
  EXPECT_EQ(after.ProfStages, before.ProfStages);
  // An unused condition has no value: the charger's factory profile holds none, a write 0.
  const auto used = [](std::array<std::string, 56> next) {
    for (std::string& condition : next) {
      if (condition.starts_with("0")) condition = "0";
    }
    return next;
  };
  EXPECT_EQ(used(after.ProfNext[0]), used(before.ProfNext[0]));
}

// The window's box offers the action on a button of its own beside OK.
TEST(WriteBackTest, TheOfferIsAButtonOfItsOwnBesideOk) {
  for (const bool take : {true, false}) {
    SCOPED_TRACE(take ? "the action" : "OK");
    QtDialogs dialogs;
    QString buttons;
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      press.stop();
      for (QAbstractButton* b : box->buttons()) buttons += b->text() + QStringLiteral(";");
      for (QAbstractButton* b : box->buttons()) {
        if ((b->text() == QStringLiteral("&Write the copy back")) == take) {
          b->click();
          return;
        }
      }
    });
    press.start(10);
    EXPECT_EQ(dialogs.offer("Fail !", "Write the copy back"), take);
    EXPECT_TRUE(buttons.contains(QStringLiteral("&Write the copy back"))) << buttons.toStdString();
    EXPECT_EQ(buttons.count(QStringLiteral(";")), 2) << buttons.toStdString();
  }
}

}  // namespace
}  // namespace qlx::test
