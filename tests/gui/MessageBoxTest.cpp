#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <string>
#include <vector>

#include "gui/MainWindow.h"
#include "gui/QtDialogs.h"
#include "platform/qt/drawing/QtImageSurface.h"
#include "shell/FrmMain.h"
#include "tests/support/ChargerScript.h"
#include "tests/support/WindowRig.h"

namespace qlx::test {
namespace {

/// The window with its real message boxes, over a model on a scripted line with a charger on
/// Com3, shown and active.
struct BoxRig : FakePlatform {
  BoxRig() {
    boxes.setParentWindow(&window);
    window.setDialogs(boxes);
    serial.addPort(3, ChargerScript{}.responder());
    model.Form_Load();
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  Platform withBoxes() {
    return {serial, pump, boxes, files, logFiles, calendar, &chart, nullptr, &profileFiles};
  }
  QtImageSurface chart;
  QtDialogs boxes;
  FrmMain model{withBoxes(), Version{1, 6, 0}};
  gui::MainWindow window{model, chart};
};

/// Keys as the window system hands them over: to the window that had the keyboard when they
/// were typed, delivered to whatever has the focus when their turn comes.
void typeAhead(QWidget* window, const std::vector<std::pair<int, QString>>& keys) {
  for (const auto& [key, text] : keys) {
    QCoreApplication::postEvent(window->windowHandle(),
                                new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(window->windowHandle(),
                                new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
  }
}

/// Every message box that comes up is counted and closed with the key a user presses on it.
struct BoxWatch {
  BoxWatch() {
    QObject::connect(&timer, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || box == last) return;
      last = box;
      texts.push_back(box->text().toStdString());
      // Its Enter, typed once the box is up, closes it.
      QTest::keyClick(box, Qt::Key_Return);
    });
    timer.start(20);
  }
  QTimer timer;
  QMessageBox* last = nullptr;
  std::vector<std::string> texts;
};

/// Two transitions timed by 200 and 100 minutes where the total allows 240, the first time
/// just typed and its field still holding the focus.
void typeTwoTimesOverTheTotal(BoxRig& rig) {
  Form& form = rig.model.form();
  form.selectEntry({Ctl::Cmb2Total}, 1);
  form.setText({Ctl::Txt1, 4}, "4");
  form.selectEntry({Ctl::Cmb3Type, 5}, kCombinerOr);
  form.selectEntry({Ctl::Cmb3Type, 13}, kCombinerOr);
  form.setText({Ctl::Txt3, 13}, "100");
  rig.window.widget({Ctl::Txt3, 5})->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("200"));
}

// Two transitions of 200 and 100 minutes where the total allows 240: leaving the first time
// for the next field says so once, and what was typed meanwhile reaches the field it was
// typed for.
TEST(MessageBoxTest, LeavingATimeFieldShowsOneBoxAndKeepsTheKeysTypedAhead) {
  BoxRig rig;
  typeTwoTimesOverTheTotal(rig);
  ASSERT_EQ(rig.model.controls().Txt3[5].text, "200");

  BoxWatch watch;
  // Tab to the next time's combiner, Tab to its time, and a new time typed before the
  // message has come up.
  typeAhead(&rig.window, {{Qt::Key_Tab, QString()},
                          {Qt::Key_Tab, QString()},
                          {Qt::Key_4, QStringLiteral("4")},
                          {Qt::Key_0, QStringLiteral("0")}});
  QTest::qWait(500);

  EXPECT_EQ(watch.texts, std::vector<std::string>{"Total time exceed protection time!"});
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(rig.window.focusWidget(), rig.window.widget({Ctl::Txt3, 13}));
  EXPECT_EQ(rig.model.controls().Txt3[13].text, "40");
}

// The same by the mouse: a click into the other time field says it once, and the field
// clicked keeps the keyboard for what is typed once the box is gone.
TEST(MessageBoxTest, ClickingIntoTheOtherTimeFieldShowsOneBox) {
  BoxRig rig;
  typeTwoTimesOverTheTotal(rig);

  BoxWatch watch;
  QWidget* next = rig.window.widget({Ctl::Txt3, 13});
  QTest::mouseClick(next, Qt::LeftButton);
  QTest::qWait(500);
  EXPECT_EQ(watch.texts, std::vector<std::string>{"Total time exceed protection time!"});
  ASSERT_EQ(rig.window.focusWidget(), next);
  rig.window.activateWindow();
  QTest::keyClick(next, Qt::Key_End);
  QTest::keyClicks(next, QStringLiteral("0"));
  EXPECT_EQ(rig.model.controls().Txt3[13].text, "1000");
}

}  // namespace
}  // namespace qlx::test
