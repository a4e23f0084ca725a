#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/MainWindow.h"
#include "platform/Calendar.h"
#include "platform/PortMap.h"
#include "platform/qt/QtEventPump.h"
#include "platform/qt/QtFiles.h"
#include "platform/qt/QtProfileFiles.h"
#include "platform/qt/QtSerialLink.h"
#include "platform/qt/QtTextFiles.h"
#include "platform/qt/drawing/QtImageSurface.h"
#include "shell/FrmMain.h"
#include "tests/gui/Simulator.h"
#include "tests/gui/WidgetProbe.h"
#include "tests/support/ScriptedDialogs.h"

namespace qlx::test {
namespace {

/// The key goes where the user's keys go: to the widget that has the focus.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* to = QApplication::focusWidget();
  if (to == nullptr) to = QApplication::activeWindow();
  ASSERT_NE(to, nullptr) << "no window has the keyboard";
  QTest::keyClick(to, static_cast<Qt::Key>(key), modifiers);
}

void type(const QString& text) {
  QTest::keyClicks(QApplication::focusWidget(), text);
}

/// The widgets Tab visits from the focus, in order, for at most `presses` presses.
std::vector<QWidget*> tabRound(int presses) {
  std::vector<QWidget*> visited;
  for (int i = 0; i < presses; ++i) {
    press(Qt::Key_Tab);
    visited.push_back(QApplication::focusWidget());
  }
  return visited;
}

bool contains(const std::vector<QWidget*>& widgets, const QWidget* w) {
  return std::find(widgets.begin(), widgets.end(), w) != widgets.end();
}

QString keyBinding(QWidget* button) {
  QAccessibleInterface* node = QAccessible::queryAccessibleInterface(button);
  if (node == nullptr || node->actionInterface() == nullptr) return {};
  const QStringList keys =
      node->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction());
  return keys.isEmpty() ? QString() : keys.front();
}

/// A person at the real window, keyboard only, against the simulated charger on a
/// pseudo-terminal: start-up, an edit and OK, a download stopped part-way, Save and Open of
/// both file types. File names and message boxes are scripted; everything else is keys.
TEST(KeyboardTest, AWholeSessionByKeyboardAgainstTheSimulatedCharger) {
  if (!QFileInfo::exists(simulatorPath()))
    GTEST_SKIP() << "no simulator at " << simulatorPath().toStdString();
  Simulator simulator({QStringLiteral("--baud"), QStringLiteral("0"), QStringLiteral("--records"),
                       QStringLiteral("30"), QStringLiteral("--hold-time")});
  ASSERT_FALSE(simulator.device().empty()) << "the simulator named no device";

  PortMap map;
  map.set(3, simulator.device());
  QtSerialLink serial(map);
  QtEventPump pump;
  ScriptedDialogs dialogs;
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QtFiles files(folder.path());
  QtTextFiles logFiles;
  SystemCalendar calendar;
  QtImageSurface chart;
  // The copy taken before a write goes to the test program's own data folder (main's
  // PrivateHome).
  QtProfileFiles profileFiles;
  FrmMain model({.serial = serial,
                 .pump = pump,
                 .dialogs = dialogs,
                 .files = files,
                 .textFiles = logFiles,
                 .calendar = calendar,
                 .chartSurface = &chart,
                 .profileFiles = &profileFiles},
                Version{1, 0, 0});
  gui::MainWindow window(model, chart);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  model.Form_Load();
  const Controls& c = model.controls();
  const auto w = [&](CtlId id) { return window.widget(id); };
  ASSERT_TRUE(waitFor([&] { return shown(w({Ctl::Label0, 1})) == "Connection OK"; }));

  // Every button shows its key and tells assistive technology.
  EXPECT_EQ(qobject_cast<QPushButton*>(w({Ctl::CmdOK}))->text(), "&OK");
  EXPECT_EQ(keyBinding(w({Ctl::CmdOK})), "Alt+O");
  EXPECT_EQ(keyBinding(w({Ctl::CmdGetOK, 0})), "Alt+T");
  // Lists are announced by what they choose, frames by their own captions.
  auto* combiner = QAccessible::queryAccessibleInterface(w({Ctl::Cmb3Type, 0}));
  EXPECT_EQ(combiner->text(QAccessible::Name), "Stage 1 to 2, voltage condition combiner");
  EXPECT_EQ(combiner->text(QAccessible::Value), "or");
  QWidget* frame = w({Ctl::Cmb2Total})->parentWidget();
  EXPECT_EQ(QAccessible::queryAccessibleInterface(frame)->text(QAccessible::Name),
            "Stages setting");

  // The profile: the first field has the focus; a new total time, then OK by its key.
  ASSERT_EQ(QApplication::focusWidget(), w({Ctl::Txt1, 4}));
  press(Qt::Key_A, Qt::ControlModifier);
  type(QStringLiteral("20"));
  press(Qt::Key_Tab);
  EXPECT_EQ(c.Txt1[4].text, "20");
  // In the condition rows Tab visits each combiner before its value.
  w({Ctl::Cmb3Type, 0})->setFocus(Qt::TabFocusReason);
  press(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), w({Ctl::Txt3, 0}));
  ASSERT_TRUE(w({Ctl::CmdOK})->isEnabled());
  // A button's mnemonic presses it as a click shown on screen, a moment later.
  press(Qt::Key_O, Qt::AltModifier);
  ASSERT_TRUE(waitFor([&] { return !dialogs.messages.empty(); }));
  EXPECT_EQ(dialogs.messages.back().substr(0, 4), "OK !") << dialogs.messages.back();
  EXPECT_EQ(c.Txt1[4].text, "20") << "the read-back holds what was written";

  // Get Data: the run time and readings, read-only, then a download stopped part-way.
  press(Qt::Key_G, Qt::AltModifier);
  EXPECT_EQ(c.Tab1.index, 1);
  press(Qt::Key_T, Qt::AltModifier);
  EXPECT_TRUE(waitFor([&] { return !shown(w({Ctl::TxtGet, 0})).isEmpty(); }));
  EXPECT_TRUE(qobject_cast<QLineEdit*>(w({Ctl::TxtGet, 0}))->isReadOnly());
  EXPECT_TRUE(qobject_cast<QPlainTextEdit*>(w({Ctl::TxtGet, 1}))->isReadOnly());
  bool stopAsked = false;
  model.observe([&](CtlId id, Prop prop) {
    if (id == CtlId{Ctl::FG1} && prop == Prop::RowAdded && !stopAsked) {
      stopAsked = true;
      // Pressed once the user sees "Stop", as a person would, from the event loop.
      QTimer::singleShot(0, &window, [] { press(Qt::Key_D, Qt::AltModifier); });
    }
  });
  press(Qt::Key_D, Qt::AltModifier);
  ASSERT_TRUE(waitFor([&] { return stopAsked && !model.getData().downloading(); }, 30000));
  // Stop ends the download after the block under way: the rows that came stay.
  const int kept = c.FG1.rowCount() - 1;
  EXPECT_GT(kept, 0);
  EXPECT_LT(kept, 30);
  EXPECT_EQ(shown(w({Ctl::LabDownDisp})),
            QStringLiteral("Download stopped: %1 of 30 records").arg(kept));
  EXPECT_EQ(shown(w({Ctl::CmdGetOK, 2})), "Data Log");
  EXPECT_TRUE(w({Ctl::CmdPrint})->isVisible());

  // Tab leaves the log table, and reaches Print and "Save as PDF…".
  auto* grid = qobject_cast<QTableWidget*>(w({Ctl::FG1}));
  grid->setFocus(Qt::TabFocusReason);
  press(Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), grid) << "Tab leaves the table";
  const std::vector<QWidget*> round = tabRound(40);
  EXPECT_TRUE(contains(round, w({Ctl::CmdPrint})));
  EXPECT_TRUE(contains(round, window.findChild<QPushButton*>(QStringLiteral("savePdf"))));
  EXPECT_TRUE(contains(round, grid));

  // Save as the log file and as the file with dates and times, then open both again.
  const QString plain = folder.filePath(QStringLiteral("keys.csv"));
  const QString dated = folder.filePath(QStringLiteral("keys-dated.csv"));
  dialogs.fileNames.push_back(plain.toStdString());
  press(Qt::Key_S, Qt::AltModifier);
  ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(plain); }));
  dialogs.exportWithTimes = true;
  dialogs.fileNames.push_back(dated.toStdString());
  press(Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(QFileInfo::exists(plain));
  ASSERT_TRUE(QFileInfo::exists(dated));
  for (const QString& file : {dated, plain}) {
    SCOPED_TRACE(file.toStdString());
    dialogs.warnings.clear();
    dialogs.fileNames.push_back(file.toStdString());
    press(Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(waitFor([&] { return dialogs.fileNames.empty(); }));
    EXPECT_TRUE(dialogs.warnings.empty()) << dialogs.warnings.front();
    EXPECT_EQ(c.FG1.rowCount(), kept + 1);
    EXPECT_EQ(grid->rowCount(), kept);
  }

  window.close();
  EXPECT_FALSE(serial.isOpen());
}

}  // namespace
}  // namespace qlx::test
