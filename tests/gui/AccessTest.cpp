/*
 * Checks that the main window can be used by screen reader, by keyboard, with a large font and in
 * a small window. Each test builds a ShownRig, which joins the real window to a model with a
 * scripted serial link and dialogs. Input goes to the widgets, while results are read from the
 * widgets, from the model's controls or from what reached the serial link.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <string>

#include "gui/Geometry.h"
#include "gui/MainWindow.h"
#include "platform/qt/drawing/QtImageSurface.h"
#include "shell/FrmMain.h"
#include "tests/gui/ShownRig.h"
#include "tests/gui/WidgetProbe.h"
#include "tests/support/ChargerScript.h"
#include "tests/support/WindowRig.h"

namespace qlx::test {
namespace {

/// Every interface below the root, depth first.
void walk(QAccessibleInterface* node, const std::function<void(QAccessibleInterface*)>& visit) {
  if (node == nullptr) return;
  visit(node);
  for (int i = 0; i < node->childCount(); ++i) walk(node->child(i), visit);
}

// Joins both texts for the failure messages, so that a control lacking one of them can still be
// recognised by the other.
std::string said(QAccessibleInterface* node) {
  return node->text(QAccessible::Name).toStdString() + " / " +
         node->text(QAccessible::Description).toStdString();
}

TEST(AccessTest, EveryControlIsNamedForAScreenReader) {
  ShownRig rig;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.window));
  // These sets span the whole walk: two fields with the same name, or two lists with the same
  // description, could not be told apart by ear.
  QSet<QString> fieldNames;
  QSet<QString> listDescriptions;
  int fields = 0;
  int lists = 0;
  int buttons = 0;
  walk(QAccessible::queryAccessibleInterface(&rig.window), [&](QAccessibleInterface* node) {
    const QString name = node->text(QAccessible::Name);
    const QString description = node->text(QAccessible::Description);
    switch (node->role()) {
      case QAccessible::EditableText:
        ++fields;
        EXPECT_FALSE(name.isEmpty()) << said(node);
        EXPECT_FALSE(fieldNames.contains(name)) << "named twice: " << said(node);
        fieldNames.insert(name);
        break;
      case QAccessible::ComboBox:
        // The platform names a list after its selected entry; its own words are these.
        ++lists;
        EXPECT_FALSE(description.isEmpty()) << said(node);
        EXPECT_FALSE(listDescriptions.contains(description)) << "described twice: " << said(node);
        listDescriptions.insert(description);
        break;
      case QAccessible::Button:
        ++buttons;
        EXPECT_FALSE(name.isEmpty() && description.isEmpty()) << said(node);
        break;
      default:
        break;
    }
  });
  // Txt1(4), Txt2(0..7), Txt3 for 4 transitions x 3 kinds, TxtGet(0..1), TxtRow(0..1),
  // TxtGetDesc; CboPort, Cmb0NV, CmbPN, Cmb2Total and 12 combiners; OK, 3 requests, Save,
  // Open, Print.
  EXPECT_EQ(fields, 1 + 8 + 12 + 2 + 2 + 1);
  EXPECT_EQ(lists, 4 + 12);
  // A lower bound, since the toolkit's own widgets may bring further buttons into the tree.
  EXPECT_GE(buttons, 7);
  EXPECT_TRUE(fieldNames.contains("Stage 2 charging voltage, volts"));
  EXPECT_TRUE(fieldNames.contains("Stage 1 to 2, time condition, minutes"));
  // The connected profile has three stages: the third leads back to the first.
  EXPECT_TRUE(fieldNames.contains("Stage 3 to 1, voltage condition, volts"));
  auto* combiner = QAccessible::queryAccessibleInterface(rig.window.widget({Ctl::Cmb3Type, 0}));
  ASSERT_NE(combiner, nullptr);
  EXPECT_TRUE(combiner->text(QAccessible::Description)
                  .startsWith("Stage 1 to 2, voltage condition combiner"));
}

TEST(AccessTest, CaptionsAreTheBuddiesOfTheirFields) {
  ShownRig rig;
  const std::pair<const char*, CtlId> buddies[] = {
      {"Nominal bat Voltage :", {Ctl::Cmb0NV}},
      {"Number of stages :", {Ctl::Cmb2Total}},
      {"Maximum total charging time of all stages :", {Ctl::Txt1, 4}},
      {"Charging voltage :", {Ctl::Txt2, 0}},
      {"Charging time of this section above (Minute)", {Ctl::Txt3, 5}},
      {"COM Ports :", {Ctl::CboPort}},
      {"Desc", {Ctl::TxtGetDesc}},
  };
  for (const auto& [caption, id] : buddies) {
    SCOPED_TRACE(caption);
    const QLabel* found = nullptr;
    for (const auto* label : rig.window.findChildren<QLabel*>()) {
      // The labels may carry an "&" for their shortcut key; it is taken out so that the table can
      // hold the plain caption.
      if (withoutMnemonic(label->text()) == caption) found = label;
    }
    ASSERT_NE(found, nullptr);
    // Qt moves the focus to the buddy when the label's shortcut key is pressed.
    EXPECT_EQ(found->buddy(), rig.window.widget(id));
  }
}

TEST(AccessTest, TheFirstFocusIsTheProfilesFirstField) {
  ShownRig rig;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.window));
  // Asks the window for its own focus widget, which is known even when another window is the
  // active one.
  EXPECT_EQ(rig.window.focusWidget(), rig.window.widget({Ctl::Txt1, 4}));
}

TEST(AccessTest, ShortcutsPressTheModelsButtons) {
  ShownRig rig;
  // Being exposed is not enough here: Qt delivers a window's shortcuts only while that window is
  // active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&rig.window));
  // A reference to the model's live state: the keys go to the window, and the checks see what
  // arrived in the model.
  const Controls& c = rig.model.controls();

  QTest::keyClick(&rig.window, Qt::Key_T, Qt::AltModifier);
  EXPECT_EQ(c.TxtGet[0].text, "5Hours 1Minutes") << "Alt+T: Total Run Time";

  QTest::keyClick(&rig.window, Qt::Key_G, Qt::AltModifier);
  EXPECT_EQ(c.Tab1.index, 1) << "Alt+G: page Get Data";
  QTest::keyClick(&rig.window, Qt::Key_P, Qt::AltModifier);
  EXPECT_EQ(c.Tab1.index, 0) << "Alt+P: page Profile";

  // Print is hidden while there is no log: the key does nothing, as a click could not.
  ASSERT_FALSE(c.CmdPrint.visible);
  // The starting point for the F5 check below, which asks only for growth and not for a certain
  // number of requests.
  const auto writes = rig.serial.writes().size();
  QTest::keyClick(&rig.window, Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(rig.dialogs.messages.size(), 0u);

  // F5 connects to the selected port again, but not while the port list is locked.
  QTest::keyClick(&rig.window, Qt::Key_F5);
  EXPECT_GT(rig.serial.writes().size(), writes) << "the charger is asked again";
  // Locked through the model, as the program would do it, so the shortcut has to respect the
  // model's state.
  rig.model.form().setEnabled({Ctl::CboPort}, false);
  const auto locked = rig.serial.writes().size();
  QTest::keyClick(&rig.window, Qt::Key_F5);
  EXPECT_EQ(rig.serial.writes().size(), locked);
}

}  // namespace
}  // namespace qlx::test

namespace qlx::test {
namespace {

/// Every label of the window shows its whole text.
void expectNoCaptionCut(const QWidget& window) {
  for (const auto* label : window.findChildren<QLabel*>()) {
    // isHidden is true only for a label hidden itself, so labels on the tab page that is not in
    // front are measured too. A wrapped label may rightly be narrower than its text.
    if (label->isHidden() || label->text().isEmpty() || label->wordWrap()) continue;
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
        << label->text().toStdString();
    EXPECT_GE(label->height(), label->fontMetrics().height()) << label->text().toStdString();
  }
}

TEST(AccessTest, ALargerFontScalesTheWindowAndCutsNoCaption) {
  // The application font is shared by the whole process, so it is kept here and put back for the
  // second rig and for later tests.
  const QFont desktop = QApplication::font();
  QFont large = desktop;
  large.setPointSize(14);
  QApplication::setFont(large);
  {
    // Created after the font is set and gone before it is restored, so this window sees only the
    // large font.
    ShownRig rig;
    // Scaled with the font, as far as the screen has room.
    const QSize room = rig.window.screen()->availableGeometry().size();
    // At 15 twips to a pixel, 13995 twips are 933 pixels, and half as much again is 1399. A screen
    // with less room lowers the bound: with 1280 available it is 1264.
    EXPECT_GE(rig.window.width(), std::min(gui::twipsToPixels(13995) * 3 / 2, room.width() - 16));
    EXPECT_LE(rig.window.width(), room.width());
    EXPECT_LE(rig.window.height(), room.height());
    expectNoCaptionCut(rig.window);
  }
  QApplication::setFont(desktop);
  ShownRig rig;
  expectNoCaptionCut(rig.window);
}

TEST(AccessTest, AtTheMinimumSizeEveryControlCanBeScrolledTo) {
  ShownRig rig;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.window));
  rig.window.resize(rig.window.minimumSize());
  // The window system may apply the new size later, so the test waits for it before it measures
  // anything.
  ASSERT_TRUE(waitFor([&] { return rig.window.size() == rig.window.minimumSize(); }));
  QWidget* ok = rig.window.widget({Ctl::CmdOK});
  // Page 0 of the tab widget is itself the scroll area.
  auto* area = qobject_cast<QScrollArea*>(
      qobject_cast<QTabWidget*>(rig.window.widget({Ctl::Tab1}))->widget(0));
  ASSERT_NE(area, nullptr);
  area->ensureWidgetVisible(ok);
  // The button's rectangle in the viewport's coordinates; contains() then asks for the whole
  // button, not just a corner.
  const QRect shown(ok->mapTo(area->viewport(), QPoint(0, 0)), ok->size());
  EXPECT_TRUE(area->viewport()->rect().contains(shown)) << "OK can be scrolled into view";
  area->ensureWidgetVisible(rig.window.widget({Ctl::Cmb0NV}));
  // Back to the top left corner, which is also where the picture below is taken.
  area->horizontalScrollBar()->setValue(0);
  area->verticalScrollBar()->setValue(0);
  // A maximum above 0 means that the page is wider than its view.
  EXPECT_GT(area->horizontalScrollBar()->maximum(), 0) << "the page scrolls sideways";
  // The pictures in docs/ are taken here when asked for.
  const QString pictures = qEnvironmentVariable("QLX_PICTURE_DIR");
  if (!pictures.isEmpty()) {
    // Lets pending layout and scroll events run before the window is grabbed.
    QApplication::processEvents();
    rig.window.grab().save(pictures + "/window-minimum.png");
  }
}

}  // namespace
}  // namespace qlx::test
