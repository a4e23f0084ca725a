/*
 * Checks the marking of wrong entries in the profile editor and the state of its OK button. Each
 * test opens a window connected to a scripted charger, changes fields through the form as a user
 * would, and reads the colours back. Condition fields are numbered 8 * transition + condition,
 * with transitions counted from 0; condition 0 is the voltage, 2 the temperature, 4 the current
 * and 5 the time. In their type lists, entry 0 is none, 1 is "and" and 2 is "or".
 */
#include "tests/profile/EditorRig.h"

namespace qlx::test {
namespace {

// The default charger (12 V, 10 A) holds a consistent profile 1: three stages, transition 1
// by voltage above 14.2 "or" 240 minutes, a total time of 10 h.

TEST(CheckProfile, TheChargersProfileIsConsistent) {
  // Fields in order do not share one colour: the stage fields rest at ButtonText, the transition
  // times at Black.
  ConnectedWindow w;
  EXPECT_TRUE(w.c().CmdOK.enabled);
  for (int j = 0; j < 6; ++j) EXPECT_EQ(w.c().Txt2[j].fore, Colour::ButtonText) << j;
  EXPECT_EQ(w.c().Cmb2Total.back, Colour::WindowBackground);
  EXPECT_EQ(w.c().Txt3[5].fore, Colour::Black);
}

TEST(CheckProfile, WithoutANominalVoltageOkStaysDisabledAndNothingTurnsRedForIt) {
  ConnectedWindow w(noModelCode(), kRated10A);
  // Index -1 leaves nothing selected. OK goes off although no field is red, so the colours alone
  // do not tell whether the profile can be accepted.
  w.window.form().selectEntry({Ctl::Cmb0NV}, -1);
  EXPECT_FALSE(w.c().CmdOK.enabled);
  EXPECT_EQ(w.c().Txt1[4].fore, Colour::ButtonText);
  EXPECT_EQ(w.c().Cmb2Total.back, Colour::WindowBackground);
  EXPECT_EQ(w.c().Txt2[1].fore, Colour::ButtonText);
  EXPECT_EQ(w.c().Cmb3Type[0].fore, Colour::Black);
  w.window.form().selectEntry({Ctl::Cmb0NV}, 0);
  EXPECT_TRUE(w.c().CmdOK.enabled);
}

// The limits themselves are allowed: 24 h, 16 V and the rated current pass, while 30, 16.5 and
// 20.1 are red.
TEST(CheckProfile, MarksEachWrongEntryWhileItIsTyped) {
  struct Case {
    const char* what;
    CtlId field;
    const char* text;
    bool red;
  };
  const Case cases[] = {
      {"total time above 24 h", {Ctl::Txt1, 4}, "30", true},
      {"total time below 4 h", {Ctl::Txt1, 4}, "3.5", true},
      {"total time 24 h", {Ctl::Txt1, 4}, "24", false},
      {"stage voltage above 16", {Ctl::Txt2, 2}, "16.5", true},
      {"stage voltage below nominal", {Ctl::Txt2, 4}, "11.9", true},
      {"stage voltage at the ceiling", {Ctl::Txt2, 4}, "16", false},
      {"stage current below 2", {Ctl::Txt2, 1}, "1.5", true},
      {"stage current at the rating", {Ctl::Txt2, 1}, "20", false},
      {"stage current above the rating", {Ctl::Txt2, 1}, "20.1", true},
      {"voltage condition above its stage less the margin", {Ctl::Txt3, 0}, "14.3", true},
      {"voltage condition at its stage less the margin", {Ctl::Txt3, 0}, "14.2", false},
      {"voltage condition below the floor", {Ctl::Txt3, 0}, "11.7", true},
  };
  for (const auto& cs : cases) {
    // The 20 A charger is needed for the current cases, as 20 A would exceed the default rating of
    // 10 A. A new window per case keeps one wrong entry from disabling OK in the next.
    ConnectedWindow w(rated20A());
    w.window.form().setText(cs.field, cs.text);
    EXPECT_EQ(findTextField(w.c(), cs.field)->fore, cs.red ? Colour::Red : Colour::ButtonText)
        << cs.what;
    EXPECT_EQ(w.c().CmdOK.enabled, !cs.red) << cs.what;
  }
}

TEST(CheckProfile, LeavingTheTotalTimeRestoresItsColour) {
  ConnectedWindow w;
  w.window.form().setText({Ctl::Txt1, 4}, "30");
  EXPECT_EQ(w.c().Txt1[4].fore, Colour::Red);
  // Typing only marks the value. Leaving the field pulls it back to the nearest limit, here from
  // 30 to 24, and checks again.
  w.window.profile().Txt1_LostFocus(4);
  EXPECT_EQ(w.c().Txt1[4].text, "24");
  EXPECT_EQ(w.c().Txt1[4].fore, Colour::ButtonText);
  EXPECT_TRUE(w.c().CmdOK.enabled);
}

TEST(CheckProfile, CurrentConditionLimitsFollowItsStage) {
  ConnectedWindow w;
  // Field 12 is 8 * 1 + 4, the current condition of transition 2.
  w.window.form().selectEntry({Ctl::Cmb3Type, 12}, 2);  // transition 2, current below, "or"
  EXPECT_EQ(w.c().Txt3[12].fore, Colour::Red) << "empty is 0, below 1";
  w.window.form().setText({Ctl::Txt3, 12}, "7");
  EXPECT_EQ(w.c().Txt3[12].fore, Colour::ButtonText);
  w.window.form().setText({Ctl::Txt3, 12}, "7.1");
  EXPECT_EQ(w.c().Txt3[12].fore, Colour::Red) << "above stage 2's 8 A less 1 A";
  w.window.form().selectEntry({Ctl::Cmb3Type, 12}, 0);
  EXPECT_TRUE(w.c().CmdOK.enabled) << "a condition set to none is not tested";
}

TEST(CheckProfile, AndAndOrCannotBeMixedInOneTransition) {
  ConnectedWindow w;
  // The charger's profile has "or" on the time of transition 1. It is set to none first, so that
  // the mix below comes from the voltage and the current alone.
  w.window.form().selectEntry({Ctl::Cmb3Type, 5}, 0);
  w.window.form().selectEntry({Ctl::Cmb3Type, 0}, 1);
  w.window.form().selectEntry({Ctl::Cmb3Type, 4}, 2);
  // A current within its limits, so that the mix is the only thing that keeps OK disabled.
  w.window.form().setText({Ctl::Txt3, 4}, "2");
  EXPECT_EQ(w.c().Cmb3Type[0].fore, Colour::Red);
  EXPECT_EQ(w.c().Cmb3Type[4].fore, Colour::Red);
  EXPECT_EQ(w.c().Cmb3Type[5].fore, Colour::Black);
  EXPECT_FALSE(w.c().CmdOK.enabled);
  w.window.form().selectEntry({Ctl::Cmb3Type, 4}, 1);
  for (int e : {0, 4, 5}) EXPECT_EQ(w.c().Cmb3Type[e].fore, Colour::Black) << e;
  EXPECT_TRUE(w.c().CmdOK.enabled);
  // The last transition is judged as well.
  w.window.form().selectEntry({Ctl::Cmb3Type, 16}, 1);
  // Field 21 is 8 * 2 + 5, the time of the last transition, which now has "or" beside the "and" of
  // its voltage.
  w.window.form().selectEntry({Ctl::Cmb3Type, 21}, 2);
  EXPECT_EQ(w.c().Cmb3Type[21].fore, Colour::Red);
  EXPECT_FALSE(w.c().CmdOK.enabled);
}

TEST(CheckProfile, OnlyVoltageCurrentAndTimeMayEndATransitionButTheLast) {
  // The charger's profile has a temperature condition in every transition.
  ChargerScript script;
  // The rows start at byte 100 and are 25 bytes apart. One leading byte and three bytes per
  // condition put condition 2 at 107 to 109 in the first row. Its type is set to 1 and its last
  // byte to 40. This must be done before the window is built from the script.
  for (std::size_t row = 0; row < 3; ++row) {
    script.profile[100 + 25 * row + 1 + 3 * 2] = 0x01;
    script.profile[100 + 25 * row + 1 + 3 * 2 + 2] = 0x40;
  }
  ConnectedWindow w(script);
  EXPECT_EQ(w.c().Cmb3Type[2].index, 0);
  EXPECT_FALSE(w.c().Txt3[2].enabled);
  EXPECT_EQ(w.c().Cmb3Type[10].index, 0);
  EXPECT_EQ(w.c().Cmb3Type[18].index, 1) << "stage 3 back to 1 keeps it";
  EXPECT_TRUE(w.c().CmdOK.enabled);
}

// The times of all transitions are added up and compared with the total: 4 h are 240 minutes, so
// 120 + 120 + 60 = 300 is too much, while 120 + 120 = 240 still fits. A time of 0 adds nothing and
// stays black even when the others are red.
TEST(CheckProfile, TimesBeyondTheTotalAreRedExceptTheEmptyOnes) {
  struct Case {
    const char* times[3];
    bool red[3];
  };
  const Case cases[] = {
      {{"120", "120", "60"}, {true, true, true}},
      {{"120", "0", "180"}, {true, false, true}},
      {{"120", "", "120"}, {false, false, false}},
  };
  for (const auto& cs : cases) {
    ConnectedWindow w;
    w.window.form().setText({Ctl::Txt1, 4}, "4");
    // The colours are read in a separate loop, since each entry changes the sum and with it the
    // colour of the other times.
    for (int k = 0; k < 3; ++k) w.window.form().setText({Ctl::Txt3, 8 * k + 5}, cs.times[k]);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(w.c().Txt3[8 * k + 5].fore, cs.red[k] ? Colour::Red : Colour::Black)
          << cs.times[0] << "," << cs.times[1] << "," << cs.times[2] << " k=" << k;
    }
    // The first time is never 0 in these cases, so it is red whenever the sum is too large and can
    // stand for all three.
    EXPECT_EQ(w.c().CmdOK.enabled, !cs.red[0]);
  }
}

TEST(CheckProfile, TheLastTransitionsVoltageIsNotRangeTested) {
  ConnectedWindow w;
  w.window.form().selectEntry({Ctl::Cmb3Type, 16}, 2);
  // 20 V is above the 16 V allowed for a stage, so a range test would show here.
  w.window.form().setText({Ctl::Txt3, 16}, "20");
  EXPECT_EQ(w.c().Txt3[16].fore, Colour::ButtonText);
  EXPECT_TRUE(w.c().CmdOK.enabled);
}

TEST(CheckProfile, NoNumberOfStagesIsRed) {
  ConnectedWindow w;
  w.window.form().selectEntry({Ctl::Cmb2Total}, -1);
  EXPECT_EQ(w.c().Cmb2Total.back, Colour::Red);
  EXPECT_FALSE(w.c().CmdOK.enabled);
  // Entry 2 is three stages, the number in the charger's profile, so the rest of the profile is
  // consistent again.
  w.window.form().selectEntry({Ctl::Cmb2Total}, 2);
  EXPECT_EQ(w.c().Cmb2Total.back, Colour::WindowBackground);
  EXPECT_TRUE(w.c().CmdOK.enabled);
}

}  // namespace
}  // namespace qlx::test
