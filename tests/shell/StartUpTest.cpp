/*
 * Follows the window model from start-up to closing: Form_Load lists the ports, detects the
 * charger, connects, and fills the caption, the profile fields and the language list in a single
 * call. Ports and files are fakes that must be prepared before that call. Later steps, such as
 * rescanning, resizing and unloading, are checked on a window that has been loaded. Tables use a
 * new WindowRig for each row, because the set of ports or files differs.
 */
#include <algorithm>

#include "tests/shell/WindowFixture.h"

namespace qlx::test {
namespace {

using StartUpTest = WindowFixture;

TEST_F(StartUpTest, ListsExactlyThePortsThatOpenAndFindsTheCharger) {
  addSilentPort(3);
  addCharger(7);
  int connections = 0;
  // Observes before Form_Load, so that a passing selection of Com3 on the way to Com7 would be
  // counted as well.
  window.observe([&](CtlId id, Prop prop) {
    if (id == CtlId{Ctl::CboPort} && prop == Prop::Index) ++connections;
  });
  window.Form_Load();
  EXPECT_EQ(c().CboPort.entries, (std::vector<std::string>{"Com3", "Com7"}));
  EXPECT_EQ(c().CboPort.text(), "Com7");
  EXPECT_EQ(connections, 1);
  EXPECT_EQ(requests(7, "850350AA000D"), 1) << "the connection procedure ran once";
  EXPECT_EQ(c().Label0[1].caption, "Connection OK");
  EXPECT_EQ(c().Label0[1].colour, Colour::DarkGreen);
  EXPECT_EQ(c().Caption.caption, "QLX V1.6");
  // Two ports were opened for the list, but the line settings are applied a single time.
  EXPECT_EQ(serial.settingsApplied(), 1);
}

TEST_F(StartUpTest, DetectionChoosesAndFallsBackAsTheListSays) {
  ChargerScript other;
  other.runTime = "85036101650D";  // answers, but not with a run time
  ChargerScript badSum;
  badSum.runTime = "8506672D0100009C0D";
  ChargerScript longRun;
  // The minutes are sent low byte first: A0 8C is 8CA0 hex, or 36000.
  longRun.runTime = "850667A08C0000990D";  // 36000 minutes
  struct Case {
    const char* name;
    std::vector<std::pair<int, const ChargerScript*>> ports;  // nullptr: nobody answers
    const char* selected;
  };
  const ChargerScript normal;
  const Case cases[] = {
      {"none answers: the last entry", {{2, nullptr}, {5, nullptr}, {9, nullptr}}, "Com9"},
      {"two answer: the first", {{2, &normal}, {5, &normal}, {9, nullptr}}, "Com2"},
      {"another frame is no run time", {{2, &other}, {5, nullptr}}, "Com5"},
      {"a wrong checksum is no run time", {{2, &badSum}, {5, nullptr}}, "Com5"},
      {"any run time identifies the charger", {{2, nullptr}, {5, &longRun}, {9, nullptr}}, "Com5"},
  };
  // The rows with a wrong frame or a wrong sum expect Com5 because it is the last entry, the same
  // fallback as when nobody answers. In the long-run row Com5 is not the last entry and wins by
  // its reply.
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.name);
    WindowRig rig{Version{1, 6, 2}};
    for (const auto& [port, script] : cs.ports) {
      rig.serial.addPort(port, script ? script->responder() : Responder{});
    }
    rig.window.Form_Load();
    EXPECT_EQ(rig.window.controls().CboPort.text(), cs.selected);
    EXPECT_EQ(rig.window.controls().Caption.caption, "QLX V1.6.2");
  }
}

// The profile fields are filled from the initial store even though nothing was read, and not one
// byte is written.
TEST_F(StartUpTest, NoPortLeavesTheListEmptyAndStillSetsTheCaption) {
  window.Form_Load();
  EXPECT_TRUE(c().CboPort.entries.empty());
  EXPECT_EQ(c().CboPort.index, -1);
  EXPECT_EQ(c().Label0[1].caption, "No Connection");
  EXPECT_EQ(c().Label0[1].colour, Colour::Red);
  EXPECT_EQ(c().Caption.caption, "QLX V1.6");
  EXPECT_TRUE(serial.writes().empty());
  // Profile 1 of the initial store: four stages, empty values, every combiner "none".
  EXPECT_EQ(c().CmbPN.text(), "1");
  EXPECT_EQ(c().Cmb2Total.text(), "4");
  EXPECT_EQ(c().Txt2[0].text, "");
  EXPECT_EQ(c().Cmb3Type[8].text(), "none");
  EXPECT_EQ(c().Cmb0NV.index, -1);
  EXPECT_FALSE(window.profile().Loading());
  // The log table holds its heading row alone; the check also guards the access to row 0.
  ASSERT_EQ(c().FG1.rowCount(), 1);
  EXPECT_EQ(c().FG1.row(0),
            (LogTable::Row{"record", "chr volt", "curr", "bat1 volt", "bat2 volt"}));
}

TEST_F(StartUpTest, RefusedDeviceIsNamedOnceAndNotListed) {
  serial.addPort(1, {}, OpenError::PermissionDenied);
  // A busy port is left out of the list without a word, while a port refused for lack of
  // permission is named in the notice.
  serial.addPort(2, {}, OpenError::Busy);
  addCharger(4);
  window.Form_Load();
  EXPECT_EQ(c().CboPort.entries, (std::vector<std::string>{"Com4"}));
  EXPECT_EQ(window.refusedDevices(), (std::vector<std::string>{"/dev/fake1"}));
  EXPECT_TRUE(c().PortNotice.visible);
  EXPECT_NE(c().PortNotice.caption.find("/dev/fake1"), std::string::npos);
  EXPECT_NE(c().PortNotice.caption.find("group"), std::string::npos);
  EXPECT_EQ(c().PortNotice.caption.find("/dev/fake2"), std::string::npos) << "busy is not refused";
}

TEST_F(StartUpTest, ANetworkPortIsListedWithoutConnectingAndTheNoticeSaysWhyItFails) {
  addSilentPort(2);
  serial.addPort(9, {}, OpenError::Other);
  // Marks the port as a network line, which is listed although opening it fails.
  serial.setKind(9, LineKind::Network);
  serial.setTrouble("tcp://shelter-4:3001: connection refused");
  window.Form_Load();
  EXPECT_EQ(c().CboPort.entries, (std::vector<std::string>{"Com2", "Com9"}));
  // Neither port identifies a charger, so the last entry is chosen. Connecting to it is what
  // brings the failure to light, and the notice repeats the reported text unchanged.
  EXPECT_EQ(c().CboPort.text(), "Com9");
  EXPECT_EQ(c().Label0[1].caption, "No Connection");
  EXPECT_TRUE(c().PortNotice.visible);
  EXPECT_EQ(c().PortNotice.caption, "tcp://shelter-4:3001: connection refused");
}

// In the first row a second charger appears on port 9, and Com2 is still kept because it was the
// chosen port. In the second row nothing had been chosen, so detection runs as at start-up and
// finds Com9.
TEST_F(StartUpTest, RescanListsNewPortsKeepsTheirNumbersAndConnectsAgain) {
  const struct {
    const char* name;
    std::vector<int> atStartUp;  // a charger on the first, silent ports after it
    std::vector<int> pluggedIn;  // silent ports, and a charger on 9
    const char* selected;
  } cases[] = {
      {"the chosen port is still there: it is chosen again", {2, 5}, {4, 9}, "Com2"},
      {"no port at start-up: start-up's choice", {}, {4, 9}, "Com9"},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.name);
    WindowRig rig{Version{1, 6, 0}};
    // Only the first port in the row gets a charger; an empty row adds nothing.
    for (std::size_t i = 0; i < cs.atStartUp.size(); ++i) {
      rig.serial.addPort(cs.atStartUp[i], i == 0 ? ChargerScript{}.responder() : Responder{});
    }
    rig.window.Form_Load();
    // Taken before the rescan, so the later comparison shows that ports were opened again.
    const int opens = rig.serial.opens();
    for (int n : cs.pluggedIn) {
      rig.serial.addPort(n, n == 9 ? ChargerScript{}.responder() : Responder{});
    }
    rig.window.rescanPorts();
    EXPECT_EQ(rig.serial.refreshes(), 1);
    std::vector<std::string> expected;
    // Builds the expected list in ascending port order: with 2 and 5 present and 4 and 9 plugged
    // in, the new Com4 belongs between Com2 and Com5.
    for (int n = 1; n <= 32; ++n) {
      const auto& a = cs.atStartUp;
      const auto& p = cs.pluggedIn;
      if (std::find(a.begin(), a.end(), n) != a.end() ||
          std::find(p.begin(), p.end(), n) != p.end())
        expected.push_back("Com" + std::to_string(n));
    }
    EXPECT_EQ(rig.window.controls().CboPort.entries, expected);
    EXPECT_EQ(rig.window.controls().CboPort.text(), cs.selected);
    EXPECT_GT(rig.serial.opens(), opens);
    EXPECT_TRUE(rig.window.connected());
    EXPECT_EQ(rig.window.controls().Label0[1].caption, "Connection OK");
  }
}

TEST_F(StartUpTest, RescanWaitsWhileThePortListIsLocked) {
  addCharger(3);
  window.Form_Load();
  // A disabled port list stands for a window that is busy with the charger. The rescan must then
  // do nothing, which the port added next would reveal.
  window.form().setEnabled({Ctl::CboPort}, false);
  addSilentPort(5);
  window.rescanPorts();
  EXPECT_EQ(serial.refreshes(), 0);
  EXPECT_EQ(c().CboPort.entries, (std::vector<std::string>{"Com3"}));
  EXPECT_TRUE(serial.isOpen()) << "the connection stays";
}

TEST_F(StartUpTest, AnEntryIsDescribedByItsDevice) {
  addCharger(3);
  // The device is left empty here, so the path checked below comes from the port itself.
  serial.describePort(3, {"", "FT232R USB UART", "FTDI", "A10K"});
  window.Form_Load();
  const PortDescription d = window.portDescription("Com3");
  EXPECT_EQ(d.device, "/dev/fake3");
  EXPECT_EQ(d.description, "FT232R USB UART");
  EXPECT_EQ(d.serialNumber, "A10K");
  // A text that names no port gives an empty description and no failure.
  EXPECT_EQ(window.portDescription("Printer").device, "");
}

TEST_F(StartUpTest, ResizeFollowsTheWindowAndLaysOutTheGetDataPageOnlyWhenShown) {
  window.Form_Load();
  window.Form_Resize(14235, 9075);
  // Fixed margins are taken off the window's size: 14235 - 500 leaves 13735 in width, and 9075 -
  // 1260 leaves 7815 in height.
  EXPECT_EQ(window.tab1Geometry().width, 14235 - 240 - 260);
  EXPECT_EQ(window.tab1Geometry().height, 9075 - 540 - 720);
  // The page is hidden, so the resize did not lay out its chart. Showing the page does so once,
  // and the next resize does so again.
  EXPECT_EQ(window.getData().chartLayouts(), 0);
  window.form().selectEntry({Ctl::Tab1}, 1);
  EXPECT_EQ(window.getData().chartLayouts(), 1);
  window.Form_Resize(16000, 10000);
  EXPECT_EQ(window.getData().chartLayouts(), 2);
  // 100 - 500 would be a negative width, so the geometry of the previous resize has to stay.
  window.Form_Resize(100, 100);
  EXPECT_EQ(window.tab1Geometry().width, 16000 - 240 - 260) << "a negative size is skipped";
}

TEST_F(StartUpTest, CloseClosesAnOpenLineOnly) {
  addCharger(1);
  window.Form_Load();
  ASSERT_TRUE(serial.isOpen());
  window.Form_Unload();
  EXPECT_FALSE(serial.isOpen());
  // A second call finds the line already closed and must leave it so.
  window.Form_Unload();
  EXPECT_FALSE(serial.isOpen());
}

// An absent settings file is created and selects English, but an existing one that is empty or
// names a language without a file selects nothing. The remembered name is the first
// comma-separated field, without leading spaces and quotes. A file called just ".lang" has no name
// before the ending and is not listed.
TEST_F(StartUpTest, LanguageListFromTheProgramFolder) {
  struct Case {
    const char* name;
    // File names with their lines, the state of the folder before start-up.
    std::map<std::string, std::vector<std::string>> files;
    std::vector<std::string> entries;
    const char* selected;
  };
  const Case cases[] = {
      {"empty folder", {}, {"English"}, "English"},
      {"remembered Deutsch",
       {{"DefaultLang.txt", {"Deutsch"}}, {"English.lang", {}}, {"Deutsch.lang", {}}},
       {"Deutsch", "English"},
       "Deutsch"},
      {"remembered without a file", {{"DefaultLang.txt", {"Francais"}}}, {"English"}, ""},
      {"first field only",
       {{"DefaultLang.txt", {"Deutsch,x"}}, {"Deutsch.lang", {}}},
       {"Deutsch", "English"},
       "Deutsch"},
      {"quoted",
       {{"DefaultLang.txt", {"  \"Deutsch\""}}, {"Deutsch.lang", {}}},
       {"Deutsch", "English"},
       "Deutsch"},
      {"empty settings file", {{"DefaultLang.txt", {}}}, {"English"}, ""},
      {"short name skipped", {{".lang", {}}}, {"English"}, "English"},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.name);
    WindowRig rig{Version{1, 6, 0}};
    rig.files.files = cs.files;
    rig.window.Form_Load();
    EXPECT_EQ(rig.window.controls().CmbLang.entries, cs.entries);
    EXPECT_EQ(rig.window.controls().CmbLang.text(), cs.selected);
    // Holds for every row: whichever of the two files was absent must exist after start-up.
    EXPECT_TRUE(rig.files.exists("English.lang"));
    EXPECT_TRUE(rig.files.exists("DefaultLang.txt"));
  }
}

TEST_F(StartUpTest, LanguageFilesAreCreatedOnlyWhenMissing) {
  // The content differs from what a new file would hold, so overwriting it would show. The missing
  // settings file, in contrast, is written with the default.
  files.files["English.lang"] = {"000000 Ports :"};
  window.Form_Load();
  EXPECT_EQ(files.files["English.lang"], (std::vector<std::string>{"000000 Ports :"}));
  EXPECT_EQ(files.files["DefaultLang.txt"], (std::vector<std::string>{"English"}));
}

TEST_F(StartUpTest, AReadOnlyProgramFolderIsSkipped) {
  // No language file can be created, so the list stays empty, but the connection must still be
  // made.
  files.readOnly = true;
  addCharger(1);
  window.Form_Load();
  EXPECT_TRUE(c().CmbLang.entries.empty());
  EXPECT_EQ(c().Label0[1].caption, "Connection OK") << "start-up goes on";
}

}  // namespace
}  // namespace qlx::test
