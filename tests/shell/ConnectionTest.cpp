/*
 * Runs the window model against scripted chargers and checks what choosing a port sets in motion:
 * the model reply settles the nominal voltage and rating, the profile reply settles the connection
 * label, and the profile's values reach the store and the fields. Some tests fill the port list by
 * hand and pick an entry, others let Form_Load find the charger. Ports have to be added before
 * either step. Tables build a new WindowRig for each row, because some results of one connection
 * outlast the next.
 */
#include "link/HexText.h"
#include "tests/shell/WindowFixture.h"

namespace qlx::test {
namespace {

class ConnectionTest : public WindowFixture {
 protected:
  /// Lists the ports as start-up would and picks one, as the user does.
  void pick(int entry) { window.form().selectEntry({Ctl::CboPort}, entry); }
  // Must run before pick, whose argument is a zero-based position in these entries.
  void listPorts(std::vector<std::string> entries) {
    window.form().setEntries({Ctl::CboPort}, std::move(entries));
  }
};

// The model code is the two bytes after 60, high byte first: 1A 91 is 26 * 256 + 145 = 6801. The
// byte before the closing 0D is the low byte of the sum of the bytes between 85 and itself: 04 +
// 60 + 1A + 91 = 10F hex, hence 0F. A new row needs a matching sum.
TEST_F(ConnectionTest, ModelReplyIdentifiesTheCharger) {
  struct Case {
    const char* name;
    std::string model;  // the model reply, empty for none
    const char* modelCode;
    const char* nominal;
    // True when the charger dictates the nominal voltage and the list is disabled. An unknown code
    // also locks it, with nothing selected.
    bool locked;
    const char* label1;
    Colour label1Colour;
    int ratedCurrent;
  };
  // Kept as a named string because the rows hold pointers into it; it has to live as long as the
  // table.
  const std::string warning =
      "Warning : The selected nominal battery voltage must be same as the charger's.";
  const Case cases[] = {
      {"6801", "8504601A910F0D", "6801", "12V", true, "Rating : 12V 10A 150W.", Colour::ButtonText,
       10},
      {"6861", "8504601ACD4B0D", "6861", "48V", true, "Rating : 48V 15A 900W.", Colour::ButtonText,
       15},
      {"6823", "8504601AA7250D", "6823", "24V", true, "Rating : 24V 15A 450W.", Colour::ButtonText,
       15},
      {"code 0 is found in the 12 V list", "8504600000640D", "0", "12V", true, "Rating : 0V 0A 0W.",
       Colour::ButtonText, 0},
      {"FF FF is the unset code 0", "850460FFFF620D", "0", "12V", true, "Rating : 0V 0A 0W.",
       Colour::ButtonText, 0},
      {"unknown code locks with no entry", "8504601E61E30D", "7777", "", true, "Rating : 0V 0A 0W.",
       Colour::ButtonText, 0},
      {"no reply", "", "", "", false, warning.c_str(), Colour::Red, 0},
      {"a reply without 0D", "8503601A91", "", "", false, warning.c_str(), Colour::Red, 0},
      // Only a whole frame that holds the code identifies a charger.
      {"a reply ending early", "85040D", "", "", false, warning.c_str(), Colour::Red, 0},
      {"noise with 0D in it", "7F3A0D9C", "", "", false, warning.c_str(), Colour::Red, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new window for each row: the rated current survives a port without a model reply, so a
    // shared window would carry 15 A into the rows that expect 0.
    WindowRig rig{Version{1, 0, 0}};
    ChargerScript script;
    script.model = c.model;
    rig.serial.addPort(1, script.responder());
    rig.window.form().setEntries({Ctl::CboPort}, {"Com1"});
    rig.window.form().selectEntry({Ctl::CboPort}, 0);
    EXPECT_EQ(rig.window.connection().ModelCode(), c.modelCode);
    EXPECT_EQ(rig.window.controls().Cmb0NV.text(), c.nominal);
    EXPECT_EQ(rig.window.controls().Cmb0NV.enabled, !c.locked);
    EXPECT_EQ(rig.window.controls().Label1.caption, c.label1);
    EXPECT_EQ(rig.window.controls().Label1.colour, c.label1Colour);
    EXPECT_EQ(rig.window.connection().RatedCurrent(), c.ratedCurrent);
    // Each change to the busy pointer must be undone even when no reply comes, and the next check
    // makes sure that it was shown at all.
    EXPECT_EQ(rig.dialogs.busyDepth, 0) << "the normal pointer is back";
    EXPECT_GE(rig.dialogs.busyShown, 1);
  }
}

TEST_F(ConnectionTest, NoModelReplyKeepsTheNominalVoltageTheUserChose) {
  addCharger(1);
  addSilentPort(2);
  listPorts({"Com1", "Com2"});
  window.form().selectEntry({Ctl::CmbPN}, 0);
  pick(1);
  window.form().selectEntry({Ctl::Cmb0NV}, 1);
  // The charger's own 12 V replaces the entry chosen on the silent port just before.
  pick(0);
  EXPECT_EQ(c().Cmb0NV.text(), "12V");
  // The earlier choice does not come back. The 12 V set by the charger stays, and the list is
  // unlocked again.
  pick(1);
  EXPECT_EQ(c().Cmb0NV.text(), "12V") << "no model reply leaves the selection alone";
  EXPECT_TRUE(c().Cmb0NV.enabled);
}

// The model code is cleared on the silent port while the rated current is kept. A window that has
// never met a charger reports 0 instead.
TEST_F(ConnectionTest, RatedCurrentOutlivesAPortWithoutACharger) {
  ChargerScript twenty;
  twenty.model = "8504601A93110D";  // 6803, 20 A
  addCharger(1, twenty);
  addSilentPort(2);
  listPorts({"Com1", "Com2"});
  pick(0);
  EXPECT_EQ(window.connection().RatedCurrent(), 20);
  pick(1);
  EXPECT_EQ(window.connection().ModelCode(), "");
  EXPECT_EQ(window.connection().RatedCurrent(), 20);
  EXPECT_EQ(c().Label0[1].caption, "No Connection");
  EXPECT_EQ(c().Label0[1].colour, Colour::Red);
}

TEST_F(ConnectionTest, EntryTextFromItsFourthCharacterSelectsThePort) {
  addCharger(12);
  // The port number is read from the text and not from the position: entry 0 is "Com12", and the
  // characters from the fourth on give 12.
  listPorts({"Com12"});
  pick(0);
  EXPECT_EQ(serial.selectedPort(), 12);
  EXPECT_EQ(requests(12, "850350AA000D"), 1);
  EXPECT_EQ(requests(12, "850359AA000D"), 1);
  EXPECT_TRUE(serial.isOpen()) << "the line stays open after connecting";
}

// The label depends on how much of the profile arrives, even though the model request is answered
// in every row. 802 bytes are complete, 800 down to 50 count as incomplete, and 49 or fewer as no
// connection.
TEST_F(ConnectionTest, ConnectionLabelFollowsTheProfileReplyLength) {
  struct Case {
    std::size_t bytes;
    // Twice the byte count, the length of the reply as hex text. It serves only to identify a
    // failing row.
    std::size_t chars;
    const char* label;
    Colour colour;
  };
  const Case cases[] = {{802, 1604, "Connection OK", Colour::DarkGreen},
                        {800, 1600, "Profile read incomplete", Colour::Red},
                        {799, 1598, "Profile read incomplete", Colour::Red},
                        {50, 100, "Profile read incomplete", Colour::Red},
                        {49, 98, "No Connection", Colour::Red},
                        {0, 0, "No Connection", Colour::Red}};
  for (const auto& cs : cases) {
    WindowRig rig{Version{1, 0, 0}};
    ChargerScript script;
    // Cuts the scripted reply at its end or pads it with zeros, so the bytes that remain keep
    // their places.
    script.profile.resize(cs.bytes);
    rig.serial.addPort(1, script.responder());
    rig.window.form().setEntries({Ctl::CboPort}, {"Com1"});
    rig.window.form().selectEntry({Ctl::CboPort}, 0);
    EXPECT_EQ(rig.window.controls().Label0[1].caption, cs.label) << cs.chars;
    EXPECT_EQ(rig.window.controls().Label0[1].colour, cs.colour) << cs.chars;
  }
}

TEST_F(ConnectionTest, ConnectingReadsBothProfilesAndShowsTheSelectedOne) {
  addCharger(1);
  window.Form_Load();
  EXPECT_EQ(c().CboPort.text(), "Com1");
  EXPECT_EQ(c().Label0[1].caption, "Connection OK");
  // The first index of the store is the profile, counted from 0, so the stage counts 3 and 2 below
  // show that both profiles were read.
  EXPECT_EQ(window.profile().store().ProfGeneral[0][0], "12");
  EXPECT_EQ(window.profile().store().ProfStages[0][0], "3");
  EXPECT_EQ(window.profile().store().ProfStages[1][0], "2");
  // A condition is stored as one text, the combiner's entry number followed by the value: "214.2"
  // is entry 2, "or", with 14.2. The fields below show the two parts separately, and "2240"
  // likewise appears as 240.
  EXPECT_EQ(window.profile().store().ProfNext[0][0], "214.2");
  EXPECT_EQ(window.profile().store().ProfNext[0][5], "2240");
  EXPECT_EQ(window.profile().store().ProfTarget[0][0], "2");
  // Profile 1 in the fields, with the limits of the locked 12 V.
  EXPECT_EQ(c().CmbPN.text(), "1");
  EXPECT_EQ(c().Cmb2Total.text(), "3");
  // Each stage owns two neighbouring fields. Three stages fill fields 0 to 5, so field 6 is the
  // first one empty and hidden.
  EXPECT_EQ(c().Txt2[0].text, "14.4");
  EXPECT_EQ(c().Txt2[5].text, "2");
  EXPECT_EQ(c().Txt2[6].text, "");
  EXPECT_FALSE(c().Txt2[6].visible);
  EXPECT_EQ(c().Txt1[0].text, "45");
  EXPECT_EQ(c().Txt1[1].text, "18");
  EXPECT_EQ(c().Txt1[4].text, "10");
  EXPECT_EQ(c().Cmb3Type[0].text(), "or");
  EXPECT_EQ(c().Txt3[0].text, "14.2");
  EXPECT_EQ(c().Txt3[5].text, "240");
  EXPECT_EQ(c().Cmb3Type[4].text(), "none");
  EXPECT_FALSE(c().Txt3[4].enabled);
  EXPECT_EQ(c().LabNext[2].caption, "Stage 3 to 1");
  EXPECT_FALSE(c().LabNext[3].visible);
  // Stage 1 is not offered as its own target. The stored target 2 therefore shows as the second
  // entry of this list, which is stage 3.
  EXPECT_EQ(c().Cmb4SN[0].entries, (std::vector<std::string>{"2", "3"}));
  EXPECT_EQ(c().Cmb4SN[0].text(), "3");
  EXPECT_EQ(c().Cmb0NV.text(), "12V");
  EXPECT_FALSE(c().Cmb0NV.enabled);
  EXPECT_FLOAT_EQ(window.profile().VoltMargin(), 0.2f);
  EXPECT_FLOAT_EQ(window.profile().CondVoltMin(), 11.8f);
  EXPECT_FLOAT_EQ(window.profile().CondVoltMax(), 15.8f);
  // Loading the fields stored the same texts back.
  EXPECT_EQ(window.profile().store().ProfProtect[0][1], "18");
  // Shifted by one against the fields, because element 0 of the stored stages holds their number.
  EXPECT_EQ(window.profile().store().ProfStages[0][1], "14.4");
  EXPECT_FALSE(window.profile().Loading());
}

TEST_F(ConnectionTest, SwitchingProfilesWithAKnownChargerKeepsItsNominalVoltage) {
  ChargerScript script;
  // The nominal voltage is stored in hundredths of a volt, high byte first: 09 60 hex is 2400, or
  // 24 V.
  script.profile[15] = 0x09;  // profile 2 says 24 V
  script.profile[16] = 0x60;
  addCharger(1, script);
  window.Form_Load();
  window.form().selectEntry({Ctl::CmbPN}, 1);
  // The voltage from the model reply outranks the 24 V in profile 2, while the stages and values
  // below do come from that profile.
  EXPECT_EQ(c().Cmb0NV.text(), "12V");
  EXPECT_EQ(c().Cmb2Total.text(), "2");
  EXPECT_EQ(c().Txt2[0].text, "14.2");
  EXPECT_EQ(c().Txt2[4].text, "");
  EXPECT_EQ(c().LabNext[1].caption, "Stage 2 to 1");
}

TEST_F(ConnectionTest, WithoutAModelCodeTheProfileChoosesTheNominalVoltage) {
  ChargerScript script;
  // Without a model reply nothing locks the voltage list, which leaves the decision to the
  // profile.
  script.model.clear();
  script.profile[4] = 0x09;  // profile 1 says 24 V
  script.profile[5] = 0x60;
  addCharger(1, script);
  window.Form_Load();
  EXPECT_EQ(c().Cmb0NV.text(), "24V");
  EXPECT_TRUE(c().Cmb0NV.enabled);
  // Follows from the 24 V just chosen; a 12 V charger gets 18 here.
  EXPECT_EQ(c().Txt1[1].text, "36");
  EXPECT_EQ(window.profile().store().ProfNext[0][4], "00");
}

}  // namespace
TEST_F(ConnectionTest, AChargerThatStopsAnsweringTurnsTheLabelRedUntilItAnswersAgain) {
  bool silent = false;
  // The flag is captured by reference, so the test can silence the port in the middle of a
  // connection. An empty list of chunks means that no reply comes.
  serial.addPort(1, [&silent, charger = ChargerScript{}.responder()](const Bytes& request) {
    return silent ? std::vector<Chunk>{} : charger(request);
  });
  window.Form_Load();
  // The charger has to be connected first, otherwise the red label below would prove nothing.
  ASSERT_EQ(c().Label0[1].caption, "Connection OK");

  silent = true;
  window.form().userPress({Ctl::CmdGetOK, 0});
  EXPECT_EQ(c().Label0[1].caption, "The charger stopped answering");
  EXPECT_EQ(c().Label0[1].colour, Colour::Red);
  EXPECT_TRUE(window.connected()) << "the charger is still the one identified";

  silent = false;
  // One answered request is enough to restore the label; no new connection is made by the test.
  window.form().userPress({Ctl::CmdGetOK, 0});
  EXPECT_EQ(c().Label0[1].caption, "Connection OK");
  EXPECT_EQ(c().Label0[1].colour, Colour::DarkGreen);
}

}  // namespace qlx::test
