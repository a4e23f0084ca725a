/*
 * Checks that the Qt window and the form model stay in step both ways: a change on the model must
 * show in the widgets, and keys, clicks, focus events and resizes on the widgets must reach the
 * model. Each fixture test gets a Rig of its own, in which a scripted serial line answers what the
 * model sends. Tests that need a connected charger add its port first and then run Form_Load; the
 * others look at the state as constructed. Two tests outside the fixture cover the folders file
 * dialogs start in, which outlast a single call and so are state the two have in common.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "form/ProfileFields.h"
#include "gui/Geometry.h"
#include "gui/MainWindow.h"
#include "gui/QtDialogs.h"
#include "link/HexText.h"
#include "platform/qt/drawing/QtImageSurface.h"
#include "shell/FrmMain.h"
#include "tests/gui/WidgetProbe.h"
#include "tests/support/ChargerScript.h"
#include "tests/support/FakeSerialLink.h"
#include "tests/support/MemoryFiles.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/VirtualPump.h"
#include "tests/support/WindowRig.h"

namespace qlx::test {
namespace {

// Compared for exact equality with what textColour() reports, so a theme's near-red would not
// pass.
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kDarkGreen(0x00, 0x80, 0x00);

Responder charger() {
  return ChargerScript{}.responder();
}

/// The window over a model on a scripted line and the virtual clock.
struct Rig : FakePlatform {
  // The order of these members matters: the model is given the chart's address and the window
  // refers to both. Destruction runs backwards, so the window goes first, while the model and
  // chart it refers to still exist.
  QtImageSurface chart;
  FrmMain model{platform(&chart), Version{1, 6, 0}};
  gui::MainWindow window{model, chart};
};

// GoogleTest constructs the fixture anew for each test, so ports, model state and widgets do not
// carry over from one test to the next.
class MirrorTest : public ::testing::Test {
 protected:
  /// Start-up with a charger on Com3.
  void startWithCharger() {
    // The port has to be on the line before Form_Load, since start-up is what finds it and
    // connects.
    serial.addPort(3, charger());
    model.Form_Load();
  }
  // Null when the window has no widget for the control; the first two tests rely on that to tell
  // displayed controls from undisplayed ones.
  QWidget* w(CtlId id) const { return window.widget(id); }
  // Null both when the control has no widget and when the widget is of another class, because
  // qobject_cast passes a null through. Callers that dereference the result at once take the class
  // for granted.
  template <typename W>
  W* as(CtlId id) const {
    return qobject_cast<W*>(window.widget(id));
  }
  const Controls& c() const { return model.controls(); }

  // Must stay ahead of the references below: members are initialised in order of declaration, and
  // these bind to parts of the rig.
  Rig rig;
  FakeSerialLink& serial = rig.serial;
  FrmMain& model = rig.model;
  gui::MainWindow& window = rig.window;
};

TEST_F(MirrorTest, BuildsWidgetsForTheDisplayedControlsOnly) {
  const CtlId displayed[] = {
      {Ctl::Label0, 0},   {Ctl::Label0, 1},   {Ctl::CboPort},    {Ctl::PortNotice},
      {Ctl::Label1},      {Ctl::Cmb0NV},      {Ctl::CmbPN},      {Ctl::Image1},
      {Ctl::Cmb2Total},   {Ctl::Txt1, 4},     {Ctl::Txt2, 0},    {Ctl::Txt2, 7},
      {Ctl::Txt3, 0},     {Ctl::Txt3, 4},     {Ctl::Txt3, 29},   {Ctl::Cmb3Type, 24},
      {Ctl::LabStage, 3}, {Ctl::LabNext, 3},  {Ctl::Lab0, 0},    {Ctl::Lab0, 12},
      {Ctl::CmdOK},       {Ctl::CmdGetOK, 2}, {Ctl::TxtGet, 1},  {Ctl::LabDownDisp},
      {Ctl::LabTime},     {Ctl::TxtRow, 1},   {Ctl::TxtGetDesc}, {Ctl::CmdGetSave},
      {Ctl::CmdGetOpen},  {Ctl::CmdPrint},    {Ctl::Tab1}};
  for (const CtlId id : displayed) {
    // The control's number and index are streamed by hand so that a failure in the loop tells
    // which entry it was.
    EXPECT_NE(w(id), nullptr) << "control " << static_cast<int>(id.ctl) << "(" << id.index << ")";
  }
  // The undisplayed group pages, the hidden condition kinds and stages beyond the fourth.
  const CtlId undisplayed[] = {
      {Ctl::Txt0, 1},     {Ctl::Txt1, 0},   {Ctl::Txt1, 1},     {Ctl::Txt2, 8},      {Ctl::Txt3, 1},
      {Ctl::Txt3, 2},     {Ctl::Txt3, 6},   {Ctl::Cmb3Type, 3}, {Ctl::Txt3, 32},     {Ctl::Txt4, 0},
      {Ctl::Cmb4Type, 0}, {Ctl::Cmb4SN, 0}, {Ctl::LabAny, 0},   {Ctl::CmdOKPage, 0}, {Ctl::CmbLang},
      {Ctl::LabStage, 4}, {Ctl::LabNext, 4}};
  for (const CtlId id : undisplayed) {
    EXPECT_EQ(w(id), nullptr) << "control " << static_cast<int>(id.ctl) << "(" << id.index << ")";
  }
}

TEST_F(MirrorTest, AProfileFieldHasAWidgetExactlyWhenTheFieldTableShowsIt) {
  // Equality of the two conditions checks both directions: a shown field without a widget fails,
  // and so does a widget for a field the table does not show.
  for (const ProfileField& f : profileFields()) {
    EXPECT_EQ(w(f.id) != nullptr, f.shown) << f.name;
  }
}

// The limits are stated twice, once for assistive technology on the field itself and once as a
// visible label. The label is looked up by its text among the window's labels.
TEST_F(MirrorTest, TheTotalTimeNamesItsLimits) {
  EXPECT_EQ(w({Ctl::Txt1, 4})->accessibleDescription(), "From 4 to 24 hours");
  bool captioned = false;
  for (const QLabel* label : window.findChildren<QLabel*>()) {
    captioned = captioned || label->text() == "H  (4 - 24)";
  }
  EXPECT_TRUE(captioned);
}

// Form_Load is not run here, so these are the captions, colours and selections that construction
// alone leaves behind, with no port looked for yet.
TEST_F(MirrorTest, ShowsTheModelsStateFromTheStart) {
  const std::map<std::pair<Ctl, int>, QString> captions{{{Ctl::Label0, 0}, "COM Ports :"},
                                                        {{Ctl::Label0, 1}, "No Connection"},
                                                        {{Ctl::CmdOK, 0}, "OK"},
                                                        {{Ctl::CmdGetOK, 0}, "Total Run Time"},
                                                        {{Ctl::CmdGetOK, 1}, "Charger V I"},
                                                        {{Ctl::CmdGetOK, 2}, "Data Log"},
                                                        {{Ctl::CmdGetSave, 0}, "Save"},
                                                        {{Ctl::CmdGetOpen, 0}, "Open"},
                                                        {{Ctl::LabStage, 0}, "Stage 1"},
                                                        {{Ctl::LabTime, 0}, "Time :"},
                                                        {{Ctl::CmdPrint, 0}, "Print"}};
  for (const auto& [key, caption] : captions) {
    EXPECT_EQ(shown(w({key.first, key.second})), caption) << caption.toStdString();
  }
  EXPECT_EQ(textColour(w({Ctl::Label0, 1})), kRed);
  EXPECT_EQ(textColour(w({Ctl::Label1})), kRed);
  EXPECT_FALSE(w({Ctl::CmdOK})->isEnabled());
  // isHidden() reports a child's own hidden state, so it works here although the window was never
  // shown; isVisible() would be false for every child.
  EXPECT_TRUE(w({Ctl::CmdPrint})->isHidden());
  EXPECT_TRUE(w({Ctl::PortNotice})->isHidden());
  auto* tab = as<QTabWidget>({Ctl::Tab1});
  ASSERT_NE(tab, nullptr);
  // tabText() gives the raw text, so the mnemonic's ampersand is part of the expected value,
  // unlike the captions compared through shown().
  EXPECT_EQ(tab->tabText(0), "&Profile");
  EXPECT_EQ(tab->tabText(1), "&Get Data");
  EXPECT_EQ(as<QComboBox>({Ctl::Cmb0NV})->count(), 3);
  // -1 is Qt's index for no selection: the list has its three entries, but none is chosen until a
  // charger has been read.
  EXPECT_EQ(as<QComboBox>({Ctl::Cmb0NV})->currentIndex(), -1);
}

TEST_F(MirrorTest, FollowsEveryKindOfChange) {
  // One row of the table: an edit made on the model alone, and what the window must then show
  // without any further call.
  struct Case {
    const char* name;
    std::function<void(FrmMain&)> change;
    std::function<void(const gui::MainWindow&)> check;
  };
  // These take the window as an argument because the cases run on a fresh Rig; the fixture's w()
  // and as() would look at the wrong window.
  auto widget = [](const gui::MainWindow& win, CtlId id) { return win.widget(id); };
  auto list = [](const gui::MainWindow& win, CtlId id) {
    return qobject_cast<QComboBox*>(win.widget(id));
  };
  const Case cases[] = {
      {"a label's caption and colour",
       [](FrmMain& m) {
         m.form().setText({Ctl::Label0, 1}, "Connection OK");
         m.form().setFore({Ctl::Label0, 1}, Colour::DarkGreen);
       },
       [&](const gui::MainWindow& win) {
         EXPECT_EQ(shown(widget(win, {Ctl::Label0, 1})), "Connection OK");
         EXPECT_EQ(textColour(widget(win, {Ctl::Label0, 1})), kDarkGreen);
       }},
      {"a list's entries and selection",
       [](FrmMain& m) {
         m.form().setEntries({Ctl::CboPort}, {"Com3", "Com7"});
         // Indices count from 0, so 1 picks the second entry, Com7.
         m.form().selectEntry({Ctl::CboPort}, 1);
       },
       [&](const gui::MainWindow& win) {
         ASSERT_EQ(list(win, {Ctl::CboPort})->count(), 2);
         EXPECT_EQ(list(win, {Ctl::CboPort})->itemText(0), "Com3");
         EXPECT_EQ(shown(widget(win, {Ctl::CboPort})), "Com7");
       }},
      {"a selection cleared",
       [](FrmMain& m) {
         // The list starts with no selection, so an entry is chosen first; otherwise setting -1
         // would change nothing and the check would pass without any mirroring.
         m.form().selectEntry({Ctl::Cmb0NV}, 1);
         m.form().selectEntry({Ctl::Cmb0NV}, -1);
       },
       [&](const gui::MainWindow& win) {
         EXPECT_EQ(list(win, {Ctl::Cmb0NV})->currentIndex(), -1);
         EXPECT_EQ(list(win, {Ctl::Cmb0NV})->count(), 3);
       }},
      {"a stage hidden with its unit labels",
       [](FrmMain& m) { m.form().selectEntry({Ctl::Cmb2Total}, 2); },
       [&](const gui::MainWindow& win) {
         // Entry 2 of the total is "3", so three stages remain and index 3, the fourth, goes. Txt2
         // holds two fields a stage, voltage then current, which makes 2 * 3 = 6 the fourth
         // stage's voltage.
         EXPECT_TRUE(widget(win, {Ctl::LabStage, 3})->isHidden());
         EXPECT_TRUE(widget(win, {Ctl::Txt2, 6})->isHidden());
         EXPECT_TRUE(widget(win, {Ctl::LabNext, 3})->isHidden());
         EXPECT_FALSE(widget(win, {Ctl::LabStage, 2})->isHidden());
         // The unit labels are recognised by their text. Three stages with one V and one A each
         // leave 3 * 2 = 6 not hidden.
         int unitsShown = 0;
         for (const auto* unit : win.findChildren<QLabel*>()) {
           if ((unit->text() == "V" || unit->text() == "A") && !unit->isHidden()) ++unitsShown;
         }
         EXPECT_EQ(unitsShown, 6) << "V and A of stages 1 to 3";
         // The last remaining stage leads back to the first, so the caption of stage 3 changes
         // with the total.
         EXPECT_EQ(shown(widget(win, {Ctl::LabNext, 2})), "Stage 3 to 1");
       }},
      {"a button shown", [](FrmMain& m) { m.form().setVisible({Ctl::CmdPrint}, true); },
       [&](const gui::MainWindow& win) { EXPECT_FALSE(widget(win, {Ctl::CmdPrint})->isHidden()); }},
      {"a field in red",
       [](FrmMain& m) {
         m.form().setFore({Ctl::Txt2, 0}, Colour::Red);
       },
       [&](const gui::MainWindow& win) {
         EXPECT_EQ(textColour(widget(win, {Ctl::Txt2, 0})), kRed);
       }},
      {"the window's caption", [](FrmMain& m) { m.form().setText({Ctl::Caption}, "QLX V9.9"); },
       [&](const gui::MainWindow& win) { EXPECT_EQ(win.windowTitle(), "QLX V9.9"); }},
      {"the page", [](FrmMain& m) { m.form().selectEntry({Ctl::Tab1}, 1); },
       [&](const gui::MainWindow& win) {
         EXPECT_EQ(qobject_cast<QTabWidget*>(widget(win, {Ctl::Tab1}))->currentIndex(), 1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new model and window for each case keeps one case's edits from satisfying or spoiling the
    // next.
    Rig fresh;
    c.change(fresh.model);
    c.check(fresh.window);
  }
}

// Guards against an echo: if setting a widget from the model raised the widget's change signal,
// the handler behind it would send the same change into the model as though the user had made it.
TEST_F(MirrorTest, MirroringRaisesNoSignalOfTheWidget) {
  struct Case {
    const char* name;
    CtlId id;
    const char* signal;  // the widget's own change signal
    std::function<void(FrmMain&)> change;
    // Left empty for the page, which has no text of its own to compare; the check at the end of
    // the loop is then skipped.
    QString shown;
  };
  const Case cases[] = {
      {"page",
       {Ctl::Tab1},
       SIGNAL(currentChanged(int)),
       [](FrmMain& m) { m.form().selectEntry({Ctl::Tab1}, 1); },
       {}},
      {"list",
       {Ctl::Cmb2Total},
       SIGNAL(currentIndexChanged(int)),
       [](FrmMain& m) { m.form().selectEntry({Ctl::Cmb2Total}, 1); },
       "2"},
      {"field",
       {Ctl::Txt1, 4},
       SIGNAL(textChanged(QString)),
       [](FrmMain& m) {
         m.form().setText({Ctl::Txt1, 4}, "20");
       },
       "20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig fresh;
    // Only the changed property counts: the handlers may recolour the same control.
    int notices = 0;
    // Both the observer and the spy have to be in place before the change is made, or an echo
    // raised during it would go uncounted.
    fresh.model.observe([&notices, id = c.id](CtlId changed, Prop prop) {
      if (changed == id && (prop == Prop::Index || prop == Prop::Text)) ++notices;
    });
    QWidget* widget = fresh.window.widget(c.id);
    QSignalSpy spy(widget, c.signal);
    // A spy on a signature the widget does not have counts nothing, so without this check the zero
    // below would pass for the wrong reason.
    ASSERT_TRUE(spy.isValid());
    c.change(fresh.model);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(notices, 1) << "the model heard of the change once: nothing came back to it";
    if (!c.shown.isEmpty()) {
      EXPECT_EQ(shown(widget), c.shown);
    }
  }
}

// Follows one start-up from the scripted replies to the widgets: port list, rating, locked nominal
// voltage, and the fields of the first profile.
TEST_F(MirrorTest, StartUpWithAChargerShowsTheConnectedProfile) {
  startWithCharger();
  EXPECT_EQ(shown(w({Ctl::CboPort})), "Com3");
  EXPECT_EQ(textColour(w({Ctl::Label0, 1})), kDarkGreen);
  EXPECT_EQ(shown(w({Ctl::Label1})), "Rating : 12V 10A 150W.");
  EXPECT_EQ(shown(w({Ctl::Cmb0NV})), "12V");
  EXPECT_FALSE(w({Ctl::Cmb0NV})->isEnabled());
  EXPECT_EQ(shown(w({Ctl::CmbPN})), "1");
  EXPECT_EQ(shown(w({Ctl::Image1})), "Profile 1");
  EXPECT_EQ(shown(w({Ctl::Cmb2Total})), "3");
  // Two fields a stage puts the third stage's voltage at index 2 * 2 = 4.
  EXPECT_EQ(shown(w({Ctl::Txt2, 4})), "13.6");
  EXPECT_EQ(shown(w({Ctl::Cmb3Type, 0})), "or");
  EXPECT_EQ(shown(w({Ctl::Txt3, 0})), "14.2");
  EXPECT_TRUE(w({Ctl::Txt3, 0})->isEnabled());
  EXPECT_FALSE(w({Ctl::Txt3, 4})->isEnabled()) << "current below is \"none\" in transition 1";
  EXPECT_TRUE(w({Ctl::LabNext, 3})->isHidden());
  EXPECT_EQ(window.windowTitle(), "QLX V1.6");
}

TEST_F(MirrorTest, ARefusedDeviceIsNamedInThePortStrip) {
  // The port is there but opening it fails. The notice must give the device's path, which the fake
  // line forms from the port number, since "Com2" alone would not tell the user which device
  // refused.
  serial.addPort(2, {}, OpenError::PermissionDenied);
  model.Form_Load();
  EXPECT_FALSE(w({Ctl::PortNotice})->isHidden());
  EXPECT_TRUE(shown(w({Ctl::PortNotice})).contains("/dev/fake2"));
  EXPECT_EQ(textColour(w({Ctl::PortNotice})), kRed);
}

TEST_F(MirrorTest, PortEntriesNameTheirAdapterAndTheRescanButtonListsNewOnes) {
  // Described before start-up, so that the details are there when the port list is first filled.
  serial.describePort(3, {"", "FT232R USB UART", "FTDI", "A10K"});
  startWithCharger();
  auto* ports = as<QComboBox>({Ctl::CboPort});
  EXPECT_EQ(ports->itemText(0), "Com3");
  const QString tip = ports->itemData(0, Qt::ToolTipRole).toString();
  for (const char* part : {"/dev/fake3", "FT232R USB UART", "FTDI", "A10K"}) {
    EXPECT_TRUE(tip.contains(QString::fromLatin1(part))) << tip.toStdString();
  }
  // The closed list carries the tip of its selected entry, so the adapter can be read without
  // opening the list.
  EXPECT_EQ(ports->toolTip(), tip);

  // Picking the shown entry again asks the charger again.
  const auto asked = serial.writes().size();
  // Qt sends activated() even when the user picks the entry already shown, while
  // currentIndexChanged() stays silent. Emitting it by hand stands for that pick, and more writes
  // on the line prove the charger was asked again.
  emit ports->activated(0);
  EXPECT_GT(serial.writes().size(), asked);

  // The button is not reached through a CtlId but by its object name, so renaming it in the window
  // breaks this lookup.
  auto* rescan = window.findChild<QAbstractButton*>(QStringLiteral("rescanPorts"));
  ASSERT_NE(rescan, nullptr);
  // Com1 has no responder and sorts ahead of Com3, which moves Com3 from entry 0 to entry 1. The
  // selection therefore has to follow the port and not the old index.
  serial.addPort(1);
  rescan->click();
  ASSERT_EQ(ports->count(), 2);
  EXPECT_EQ(ports->itemText(0), "Com1");
  EXPECT_EQ(ports->itemData(0, Qt::ToolTipRole).toString(), "/dev/fake1") << "a pty: its path";
  EXPECT_EQ(ports->currentText(), "Com3") << "the chosen port is chosen again";
  EXPECT_EQ(shown(w({Ctl::Label0, 1})), "Connection OK");

  model.form().setEnabled({Ctl::CboPort}, false);
  EXPECT_FALSE(rescan->isEnabled()) << "locked with the port list";
}

// The hint is the field's placeholder, not its text, so the model's text stays empty and "no
// answer" can never be taken for a reading.
TEST_F(MirrorTest, AFieldTheChargerLeftEmptyShowsAGreyHintAndKeepsItsText) {
  ChargerScript mute;
  mute.runTime = "";  // nor does it answer the readings request
  serial.addPort(3, mute.responder());
  model.Form_Load();
  auto* runTime = as<QLineEdit>({Ctl::TxtGet, 0});
  ASSERT_NE(runTime, nullptr);
  EXPECT_EQ(runTime->placeholderText(), "") << "not asked yet";
  // userPress() runs the press through the model's form, with no mouse event; the widget is then
  // only expected to follow.
  model.form().userPress({Ctl::CmdGetOK, 0});
  EXPECT_EQ(runTime->text(), "");
  EXPECT_EQ(runTime->placeholderText(), "no answer");
  auto* readings = window.widget({Ctl::TxtGet, 1});
  model.form().userPress({Ctl::CmdGetOK, 1});
  // Read as a named property, which works whatever the widget's class is, as long as it has a
  // placeholder.
  EXPECT_EQ(readings->property("placeholderText").toString(), "no answer");
  EXPECT_EQ(c().TxtGet[1].text, "");
}

// The model has no separate state for this button in the test: showing or disabling CmdPrint alone
// must carry over to it.
TEST_F(MirrorTest, SaveAsPdfStandsBesidePrintAndFollowsIt) {
  auto* pdf = window.findChild<QAbstractButton*>(QStringLiteral("savePdf"));
  ASSERT_NE(pdf, nullptr);
  EXPECT_TRUE(pdf->isHidden()) << "no log, no Print";
  model.form().setVisible({Ctl::CmdPrint}, true);
  EXPECT_FALSE(pdf->isHidden());
  model.form().setEnabled({Ctl::CmdPrint}, false);
  EXPECT_FALSE(pdf->isEnabled());
}

TEST_F(MirrorTest, WholeLogMakesTheDownloadsReadTheWholeRing) {
  auto* whole = window.findChild<QAbstractButton*>(QStringLiteral("wholeLog"));
  ASSERT_NE(whole, nullptr);
  EXPECT_FALSE(model.getData().wholeLog());
  // The button is a toggle, so the first click turns the option on and the second turns it off
  // again.
  whole->click();
  EXPECT_TRUE(model.getData().wholeLog());
  whole->click();
  EXPECT_FALSE(model.getData().wholeLog());
  EXPECT_NE(window.findChild<QAbstractButton*>(QStringLiteral("archive")), nullptr);
}

TEST_F(MirrorTest, TheTitleIsTheCaptionExactly) {
  startWithCharger();
  EXPECT_EQ(window.windowTitle(), "QLX V1.6");
  // Qt falls back to the application name when no display name is set, so equality here means that
  // none was set.
  EXPECT_TRUE(QGuiApplication::applicationDisplayName() == QCoreApplication::applicationName())
      << "a display name of its own would be appended to the caption";
}

// The remembered folders live in this test program's own config folder (main's PrivateHome),
// never in one that test programs running side by side share.
TEST(FileDialogFolders, StartInTheLastFolderUsedElseTheDocuments) {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  QTemporaryDir used;
  ASSERT_TRUE(used.isValid());
  // A file's path goes in and its folder is kept. The file itself is never created; only the
  // folder has to exist.
  rememberFolder(QDir(used.path()).filePath(QStringLiteral("bench.csv")));
  EXPECT_EQ(startFolder(), used.path());
  rememberFolder(QString());
  EXPECT_EQ(startFolder(), used.path()) << "a cancelled dialog changes nothing";
  // The missing folder shows up when a start folder is asked for, and the answer is then the
  // documents folder, not the earlier good one.
  rememberFolder(QStringLiteral("/no/such/folder/x.csv"));
  EXPECT_EQ(startFolder(), documents) << "a folder that is gone";
}

TEST(FileDialogFolders, EachKindOfFileRemembersItsOwnFolder) {
  QTemporaryDir logs;
  QTemporaryDir pdfs;
  QTemporaryDir profiles;
  // All three are remembered before the first is read back. If the kinds shared one place, each
  // would return the folder stored last.
  rememberFolder(QDir(logs.path()).filePath(QStringLiteral("bench.csv")), FileKind::Logs);
  rememberFolder(QDir(pdfs.path()).filePath(QStringLiteral("bench.pdf")), FileKind::Pdfs);
  rememberFolder(QDir(profiles.path()).filePath(QStringLiteral("p.json")), FileKind::Profiles);
  EXPECT_EQ(startFolder(FileKind::Logs), logs.path());
  EXPECT_EQ(startFolder(FileKind::Pdfs), pdfs.path());
  EXPECT_EQ(startFolder(FileKind::Profiles), profiles.path());
}

TEST_F(MirrorTest, ChoosingProfileTwoSwitchesTheModel) {
  startWithCharger();
  auto* profile = as<QComboBox>({Ctl::CmbPN});
  // A real key press on the list, from entry 0 to entry 1, so the change travels from widget to
  // model and then out to the other widgets.
  QTest::keyClick(profile, Qt::Key_Down);
  EXPECT_EQ(c().CmbPN.index, 1);
  EXPECT_EQ(c().Cmb2Total.text(), "2");
  EXPECT_EQ(shown(w({Ctl::Cmb2Total})), "2");
  EXPECT_EQ(shown(w({Ctl::Txt2, 0})), "14.2");
  EXPECT_EQ(shown(w({Ctl::Image1})), "Profile 2");
  // Profile 2 has two stages, so the third, index 2, is hidden and stage 2 now leads back to stage
  // 1.
  EXPECT_TRUE(w({Ctl::LabStage, 2})->isHidden());
  EXPECT_EQ(shown(w({Ctl::LabNext, 1})), "Stage 2 to 1");
}

TEST_F(MirrorTest, AChosenCombinerEnablesOrDisablesItsValueInBoth) {
  startWithCharger();
  struct Case {
    const char* name;
    Qt::Key key;
    const char* combiner;
    bool enabled;
  };
  // The order counts, as each key acts on the selection the previous case left: Home goes to
  // "none", Down moves one on to "and", and End jumps to the last entry, "or".
  const Case cases[] = {
      {"none", Qt::Key_Home, "none", false},
      {"and", Qt::Key_Down, "and", true},
      {"or", Qt::Key_End, "or", true},
  };
  auto* combiner = as<QComboBox>({Ctl::Cmb3Type, 0});
  auto* value = as<QLineEdit>({Ctl::Txt3, 0});
  // Taken before the loop so that the expected colours come from the application's palette and not
  // from whatever the window has set on the field.
  const QPalette system = QApplication::palette(value);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTest::keyClick(combiner, c.key);
    EXPECT_EQ(model.controls().Cmb3Type[0].text(), c.combiner);
    EXPECT_EQ(model.controls().Txt3[0].enabled, c.enabled);
    EXPECT_EQ(value->isEnabled(), c.enabled);
    EXPECT_EQ(fieldColour(value), system.color(c.enabled ? QPalette::Base : QPalette::Window));
    // Choosing "none" also empties the value, so a condition that is not in use leaves no number
    // behind in the field.
    if (!c.enabled) {
      EXPECT_EQ(value->text(), "");
    }
  }
}

TEST_F(MirrorTest, TypingReachesTheModelAndItsStore) {
  startWithCharger();
  auto* maxTime = as<QLineEdit>({Ctl::Txt1, 4});
  // Selecting first makes the typed digits replace the charger's value; otherwise they would be
  // added to it.
  maxTime->selectAll();
  QTest::keyClicks(maxTime, "12");
  EXPECT_EQ(c().Txt1[4].text, "12");
  // The first index is the profile, counted from 0, and the second is the field's own index in
  // Txt1. The store is updated while typing, before the field is left.
  EXPECT_EQ(model.profile().store().ProfProtect[0][4], "12");
  EXPECT_EQ(maxTime->text(), "12");
}

TEST_F(MirrorTest, LeavingAFieldCorrectsItAndEnterMovesOn) {
  startWithCharger();
  auto* maxTime = as<QLineEdit>({Ctl::Txt1, 4});
  maxTime->selectAll();
  QTest::keyClicks(maxTime, "30");
  // The window is not shown here, so real focus changes cannot be counted on; the events are sent
  // to the field directly. 30 is accepted while typing and becomes 24 only on leaving.
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(maxTime, &out);
  EXPECT_EQ(c().Txt1[4].text, "24") << "the longest total time is 24 hours";
  EXPECT_EQ(maxTime->text(), "24");

  // Enter in a stage voltage moves the focus on to the stage's current.
  auto* voltage = as<QLineEdit>({Ctl::Txt2, 0});
  QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(voltage, &in);
  QTest::keyClick(voltage, Qt::Key_Return);
  // The model's own record of the focus is checked, which does not depend on the window being
  // active.
  EXPECT_EQ(model.focus(), (CtlId{Ctl::Txt2, 1}));
}

// A charger that acknowledges and stores every page it is sent.
Responder acknowledgingCharger() {
  return storingResponder(ChargerScript{});
}

TEST_F(MirrorTest, AConflictShowsRedAndBlocksOkUntilMendedThenOkWrites) {
  serial.addPort(3, acknowledgingCharger());
  model.Form_Load();
  auto* ok = as<QPushButton>({Ctl::CmdOK});
  ASSERT_TRUE(ok->isEnabled()) << "the charger's own profile is consistent";
  // Stage 1 and 2 left on "and" voltage and "or" time: mixed combiners on one transition.
  window.show();
  auto* combiner = as<QComboBox>({Ctl::Cmb3Type, 5});
  // setCurrentIndex() does not raise activated(), which Qt keeps for the user's picks, so the pick
  // is completed by emitting it. Entry 1 disagrees with Cmb3Type 0, which stands at "or"; entry 2
  // further down agrees with it again.
  combiner->setCurrentIndex(1);
  emit combiner->activated(1);
  EXPECT_FALSE(ok->isEnabled());
  EXPECT_EQ(textColour(as<QComboBox>({Ctl::Cmb3Type, 0})), kRed);
  combiner->setCurrentIndex(2);
  emit combiner->activated(2);
  EXPECT_TRUE(ok->isEnabled());
  const auto before = serial.writes().size();
  QTest::mouseClick(ok, Qt::LeftButton);
  // The whole text is compared, including the time in the copy's name, so the rig's calendar has
  // to give the same time on every run.
  EXPECT_EQ(rig.dialogs.messages,
            (std::vector<std::string>{"OK !\nProfile 1 written and read back.\nThe profile as "
                                      "read before the write is saved in "
                                      "/data/qlx/6801-profile1-20261217-143005.json"}));
  EXPECT_GT(serial.writes().size(), before + 4) << "every page went to the charger";
  EXPECT_TRUE(ok->isEnabled());
}

TEST_F(MirrorTest, PressingAButtonRunsItsHandler) {
  startWithCharger();
  QTest::mouseClick(as<QPushButton>({Ctl::CmdGetOK, 0}), Qt::LeftButton);
  EXPECT_EQ(c().TxtGet[0].text, "5Hours 1Minutes");
  EXPECT_EQ(as<QLineEdit>({Ctl::TxtGet, 0})->text(), "5Hours 1Minutes");
  // The button must be usable again once the reading is in.
  EXPECT_TRUE(c().CmdGetOK[0].enabled);
}

// A charger with a log of twelve records, 13.00 V rising by 0.01 V a record.
Responder chargerWithLog() {
  return [](const Bytes& request) -> std::vector<Chunk> {
    const std::string hex = toHexText(request);
    // 000C is the twelve records. The 10 before the closing 0D is the checksum by the rule used
    // below, the sum of the bytes after the first: 04 + 00 + 0C + 00 = 10 in hex.
    if (hex == "850375AA000D") return {{0.005, fromHex("8504000C00100D")}};
    // 85 L 88 k, the records numbered by place from 1, checksum, 0D.
    if (hex.rfind("850678AA", 0) == 0) {
      // The prefix takes eight hex digits; the first and last places follow as four digits each.
      // They count from 0 and both ends are included, so 0 to 11 gives k = 12.
      const int first = std::stoi(hex.substr(8, 4), nullptr, 16);
      const int last = std::stoi(hex.substr(12, 4), nullptr, 16);
      const int k = last - first + 1;
      // The length covers what lies between itself and the closing 0D: 88, k, twelve bytes a
      // record and the checksum, so 3 + 12 * 12 = 147 for the whole log. It fits its byte up to k
      // = 21, where it is 255.
      Bytes reply{0x85, static_cast<std::uint8_t>(3 + 12 * k), 0x88, static_cast<std::uint8_t>(k)};
      for (int r = first; r <= last; ++r) {
        char record[32];
        // Place 0 gives number 0001 and 0514, which is 1300 or 13.00 V; place 11 gives 000C and
        // 051F, 1311 or 13.11 V. Each record is 24 digits, twelve bytes, which leaves room in the
        // buffer for the ending null.
        std::snprintf(record, sizeof record, "%04X%04X03E804C404C10000", r + 1, 1300 + r);
        const Bytes bytes = fromHex(record);
        reply.insert(reply.end(), bytes.begin(), bytes.end());
      }
      unsigned sum = 0;
      // Starts at 1 because the leading 85 is not summed; the cast below keeps the low byte only.
      for (std::size_t i = 1; i < reply.size(); ++i) sum += reply[i];
      reply.push_back(static_cast<std::uint8_t>(sum));
      reply.push_back(0x0D);
      return {{0.005, reply}};
    }
    // Other requests get the standard script's answers, so start-up connects just as it does
    // without a log.
    return ChargerScript{}.responder()(request);
  };
}

TEST_F(MirrorTest, TheGridFollowsADownloadRowByRow) {
  serial.addPort(3, chargerWithLog());
  model.Form_Load();
  auto* grid = qobject_cast<QTableWidget*>(w({Ctl::FG1}));
  ASSERT_NE(grid, nullptr);
  int rowsSeen = 0;
  model.observe([&](CtlId id, Prop) {
    // Keeps the highest row count met while the model reports changes to the table, which shows
    // that the grid grew during the download and was not filled only after it.
    if (id == CtlId{Ctl::FG1}) rowsSeen = std::max(rowsSeen, grid->rowCount());
  });
  QTest::mouseClick(as<QPushButton>({Ctl::CmdGetOK, 2}), Qt::LeftButton);
  ASSERT_EQ(grid->rowCount(), 12);
  EXPECT_EQ(rowsSeen, 12);
  for (int r = 0; r < 12; ++r) {
    // The table's row 0 is its header, so record r of the grid is row r + 1 of the table.
    EXPECT_EQ(grid->item(r, 0)->text().toStdString(), c().FG1.row(r + 1)[0]);
    EXPECT_EQ(grid->item(r, 1)->text().toStdString(), c().FG1.row(r + 1)[1]);
  }
  EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("13.00"));
  EXPECT_EQ(grid->item(11, 1)->text(), QStringLiteral("13.11"));
  // A second download starts from the header again.
  QTest::mouseClick(as<QPushButton>({Ctl::CmdGetOK, 2}), Qt::LeftButton);
  // Twelve again, not twenty-four: the old rows are dropped before the new ones arrive.
  EXPECT_EQ(grid->rowCount(), 12);
  EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("0001"));
}

TEST_F(MirrorTest, ClickingTheOtherPageRunsTheTabHandler) {
  window.show();
  // The tab bar needs its final layout before tabRect() can give a point to click.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto* tab = as<QTabWidget>({Ctl::Tab1});
  const int layouts = model.getData().chartLayouts();
  QTest::mouseClick(tab->tabBar(), Qt::LeftButton, {}, tab->tabBar()->tabRect(1).center());
  EXPECT_EQ(c().Tab1.index, 1);
  EXPECT_GT(model.getData().chartLayouts(), layouts) << "the Get Data page is laid out";
}

TEST_F(MirrorTest, ResizingTheWindowResizesTheTabThroughTheModel) {
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto* tab = as<QTabWidget>({Ctl::Tab1});
  const QSize designed(gui::twipsToPixels(13995), gui::twipsToPixels(8520));
  for (const QSize size : {designed, QSize(1100, 700), QSize(800, 500)}) {
    SCOPED_TRACE(size.width());
    window.resize(size);
    // The window system may apply a resize later, so the geometry is read only once the window has
    // the size asked for.
    ASSERT_TRUE(waitFor([&] { return window.size() == size; }));
    // Whatever frame the window system draws, the tab leaves the same margins of the client
    // area: at the designed size it is the designed tab of 13695 x 7815 twips.
    const Twips& g = model.tab1Geometry();
    // The margins come from the designed sizes: 13995 - 13695 = 300 twips across and 8520 - 7815 =
    // 705 down. They stay fixed while the window's size changes.
    EXPECT_EQ(g.width, gui::pixelsToTwips(size.width()) - 300);
    EXPECT_EQ(g.height, gui::pixelsToTwips(size.height()) - 705);
    if (size == designed) {
      EXPECT_EQ(g.width, 13695);
      EXPECT_EQ(g.height, 7815);
    }
    // Closes the loop: the geometry the model worked out from the new size is the one the tab
    // widget really has.
    EXPECT_EQ(tab->geometry(), gui::twipsRect(g.left, g.top, g.width, g.height));
  }
}

TEST_F(MirrorTest, ClosingTheWindowClosesTheLine) {
  startWithCharger();
  window.show();
  // Makes sure that start-up left the line open, so the check after closing cannot pass on a line
  // that was never opened.
  ASSERT_TRUE(serial.isOpen());
  window.close();
  EXPECT_FALSE(serial.isOpen());
}

TEST_F(MirrorTest, TheLogGridShowsTheTablesHeaderAndRows) {
  startWithCharger();
  auto* grid = qobject_cast<QTableWidget*>(w({Ctl::FG1}));
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->columnCount(), 5);
  EXPECT_EQ(grid->rowCount(), 0) << "row 0 of the table is the header, not a record";
  const char* headers[] = {"record", "chr volt", "curr", "bat1 volt", "bat2 volt"};
  for (int c = 0; c < 5; ++c) {
    // A header too wide for its column goes onto two lines.
    EXPECT_EQ(grid->horizontalHeaderItem(c)->text().replace('\n', ' ').toStdString(), headers[c]);
  }
  // The designed width at the least; wider where the header needs it.
  EXPECT_GE(grid->columnWidth(0), gui::twipsToPixels(600));
}

}  // namespace
}  // namespace qlx::test
