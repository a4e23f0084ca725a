#include "tests/profile/EditorRig.h"

namespace qlx::test {
namespace {

constexpr int kEnter = 13;

// The default charger: 12 V nominal, rated 10 A; profile 1 has three stages of 14.4 V 8 A,
// 14.4 V 8 A, 13.6 V 2 A, and transition 1 moves on by voltage above 14.2 "or" 240 minutes.

struct Correction {
  const char* what;
  CtlId field;
  const char* typed;
  const char* shown;
};

TEST(FieldEntry, LeavingAFieldCorrectsItToItsLimits) {
  const Correction cases[] = {
      {"current below 2", {Ctl::Txt2, 1}, "1", "2"},
      {"current above the rating", {Ctl::Txt2, 1}, "25", "20"},
      {"current with two decimals", {Ctl::Txt2, 1}, "7.26", "7.3"},
      {"text that is no number", {Ctl::Txt2, 1}, "abc", "2"},
      {"voltage below nominal", {Ctl::Txt2, 0}, "11", "12"},
      {"voltage above protection and ceiling", {Ctl::Txt2, 2}, "18", "16"},
      {"voltage inside", {Ctl::Txt2, 4}, "13.55", "13.6"},
      {"voltage condition above the stage", {Ctl::Txt3, 0}, "15", "14.2"},
      {"voltage condition below its floor", {Ctl::Txt3, 0}, "11", "11.8"},
      {"total time below 4 h", {Ctl::Txt1, 4}, "3", "4"},
      {"total time above 24 h", {Ctl::Txt1, 4}, "30", "24"},
      {"total time rounds", {Ctl::Txt1, 4}, "12.6", "13"},
      {"time condition rounds to minutes", {Ctl::Txt3, 5}, "90.5", "91"},
  };
  for (const auto& cs : cases) {
    ConnectedWindow w(rated20A());
    w.type(cs.field, cs.typed);
    EXPECT_EQ(findTextField(w.c(), cs.field)->text, cs.shown) << cs.what;
  }
}

TEST(FieldEntry, CurrentConditionIsLimitedByItsStageCurrent) {
  const Correction cases[] = {
      {"below 1", {Ctl::Txt3, 4}, "0.5", "1"},
      {"above the stage current less 1 A", {Ctl::Txt3, 4}, "12", "9"},
      {"inside", {Ctl::Txt3, 4}, "3.26", "3.3"},
  };
  for (const auto& cs : cases) {
    ConnectedWindow w;
    w.type({Ctl::Txt2, 1}, "10");
    w.window.form().selectEntry({Ctl::Cmb3Type, 4}, 2);
    w.type(cs.field, cs.typed);
    EXPECT_EQ(findTextField(w.c(), cs.field)->text, cs.shown) << cs.what;
  }
}

TEST(FieldEntry, WithoutANominalVoltageStageAndConditionFieldsBecomeZero) {
  const Correction cases[] = {
      {"stage voltage", {Ctl::Txt2, 0}, "14.4", "0"},
      {"stage current", {Ctl::Txt2, 1}, "5", "0"},
      {"voltage condition", {Ctl::Txt3, 0}, "14", "0"},
      {"current condition", {Ctl::Txt3, 12}, "3", "0"},
  };
  for (const auto& cs : cases) {
    ConnectedWindow w(noModelCode());
    w.window.form().selectEntry({Ctl::Cmb0NV}, -1);
    w.window.form().selectEntry({Ctl::Cmb3Type, 12}, 1);
    w.type(cs.field, cs.typed);
    EXPECT_EQ(findTextField(w.c(), cs.field)->text, cs.shown) << cs.what;
  }
}

TEST(FieldEntry, WithoutAnIdentifiedChargerEveryStageCurrentBecomesZero) {
  ConnectedWindow w(noModelCode());
  ASSERT_EQ(w.c().Cmb0NV.text(), "12V");
  for (const char* typed : {"1", "5", "12"}) {
    w.type({Ctl::Txt2, 3}, typed);
    EXPECT_EQ(w.c().Txt2[3].text, "0") << typed;
  }
}

TEST(FieldEntry, ATimeAboveADayIsCutWhileTyping) {
  ConnectedWindow w;
  w.gotFocus({Ctl::Txt3, 5});
  for (const char* text : {"2", "20", "200"}) {
    w.window.form().setText({Ctl::Txt3, 5}, text);
    w.keyUp({Ctl::Txt3, 5}, '0');
    EXPECT_EQ(w.c().Txt3[5].text, text);
  }
  w.window.form().setText({Ctl::Txt3, 5}, "2000");
  w.keyUp({Ctl::Txt3, 5}, '0');
  EXPECT_EQ(w.c().Txt3[5].text, "1440");
  EXPECT_EQ(w.c().Txt3[5].selStart, 4);
  EXPECT_EQ(w.c().Txt3[5].selLength, 0);
  // Only time conditions are cut.
  w.window.form().selectEntry({Ctl::Cmb3Type, 4}, 2);
  w.window.form().setText({Ctl::Txt3, 4}, "2000");
  w.keyUp({Ctl::Txt3, 4}, '0');
  EXPECT_EQ(w.c().Txt3[4].text, "2000");
}

TEST(FieldEntry, TimesBeyondTheTotalShowTheMessageOnceAndStay) {
  ConnectedWindow w;
  w.window.form().selectEntry({Ctl::Cmb2Total}, 1);
  w.type({Ctl::Txt1, 4}, "4");
  w.type({Ctl::Txt3, 5}, "200");
  EXPECT_TRUE(w.dialogs.messages.empty());
  w.type({Ctl::Txt3, 13}, "100");
  EXPECT_EQ(w.dialogs.messages, std::vector<std::string>{"Total time exceed protection time!"});
  EXPECT_EQ(w.c().Txt3[13].text, "100");
  // A hidden transition's time does not count.
  w.window.form().setText({Ctl::Txt3, 21}, "1000");
  w.type({Ctl::Txt3, 13}, "40");
  EXPECT_EQ(w.dialogs.messages.size(), 1u);
}

TEST(FieldEntry, EnteringAFieldSelectsItsWholeText) {
  ConnectedWindow w;
  w.window.form().setFocus({Ctl::Txt2, 0});
  // Called again for the field that already has the focus, as the faces do.
  w.window.profile().Txt2_GotFocus(0);
  EXPECT_EQ(w.c().Txt2[0].selStart, 0);
  EXPECT_EQ(w.c().Txt2[0].selLength, 4);
  w.window.profile().Txt1_GotFocus(4);
  EXPECT_EQ(w.window.focus(), (CtlId{Ctl::Txt1, 4}));
  EXPECT_EQ(w.c().Txt1[4].selLength, 2);
  w.window.profile().Txt3_GotFocus(5);
  EXPECT_EQ(w.c().Txt3[5].selLength, 3);
}

TEST(FieldEntry, EnterMovesToTheNextFieldThatCanTakeTheFocus) {
  struct Case {
    const char* what;
    CtlId from;
    CtlId to;
  };
  const Case cases[] = {
      {"stage voltage to its current", {Ctl::Txt2, 0}, {Ctl::Txt2, 1}},
      {"stage current to the next voltage", {Ctl::Txt2, 1}, {Ctl::Txt2, 2}},
      {"last active stage stays", {Ctl::Txt2, 5}, {Ctl::Txt2, 5}},
      {"current condition to the time", {Ctl::Txt3, 4}, {Ctl::Txt3, 5}},
      {"voltage condition stays: kind 1 is hidden", {Ctl::Txt3, 0}, {Ctl::Txt3, 0}},
      {"total time stays", {Ctl::Txt1, 4}, {Ctl::Txt1, 4}},
  };
  for (const auto& cs : cases) {
    ConnectedWindow w;
    w.window.form().selectEntry({Ctl::Cmb3Type, 4}, 2);
    w.gotFocus(cs.from);
    w.keyUp(cs.from, kEnter);
    EXPECT_EQ(w.window.focus(), cs.to) << cs.what;
  }
  ConnectedWindow w;
  w.window.form().selectEntry({Ctl::Cmb3Type, 12}, 2);
  w.gotFocus({Ctl::Txt3, 12});
  w.keyUp({Ctl::Txt3, 12}, kEnter);
  EXPECT_EQ(w.window.focus(), (CtlId{Ctl::Txt3, 12})) << "a disabled time condition is skipped";
}

TEST(FieldEntry, WhileLoadingChangesAreCheckedButNotStored) {
  ConnectedWindow w;
  w.window.profile().setLoading(true);
  w.window.form().setText({Ctl::Txt2, 0}, "20");
  EXPECT_EQ(w.window.profile().store().ProfStages[0][1], "14.4");
  EXPECT_EQ(w.c().Txt2[0].fore, Colour::Red);
  EXPECT_FALSE(w.c().CmdOK.enabled);
}

}  // namespace
}  // namespace qlx::test
