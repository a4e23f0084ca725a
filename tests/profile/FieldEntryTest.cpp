/*
 * Drives the profile editor's fields through a window connected to a scripted charger and compares
 * the texts, colours, focus, messages and OK button that result. Two ways of changing a field
 * matter throughout: type() enters, types, releases a key and leaves, and leaving corrects the
 * value, while form().setText() places a text without leaving, so a value out of range can stay.
 * Limits depend on other fields, so nominal voltage, stage values and combiners are set before the
 * field under test.
 */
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

// The charger is rated 20 A, so 25 falls to 20. A voltage condition ends 0.2 V under its stage: 15
// against 14.4 becomes 14.2. Text that is no number takes the lower limit, as abc and 7,5,1 both
// become 2, while a single comma counts as the decimal point. Halves round upward: 13.55 gives
// 13.6 and 90.5 gives 91.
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
      {"current with a decimal comma", {Ctl::Txt2, 1}, "7,5", "7.5"},
      {"voltage with a decimal comma", {Ctl::Txt2, 4}, "13,55", "13.6"},
      {"total time with a decimal comma", {Ctl::Txt1, 4}, "12,6", "13"},
      {"two commas are no number", {Ctl::Txt2, 1}, "7,5,1", "2"},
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
    // The stage comes before the condition: at its default 8 A the ceiling would be 7, while at 10
    // A it is 10 - 1 = 9.
    w.type({Ctl::Txt2, 1}, "10");
    // Puts the condition in use. Index 4 is kind 4 of transition 1: the index is 8 times the
    // transition, counted from 0, plus the kind.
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
    // Entry -1 clears the choice. The charger sends no model code, which leaves the nominal
    // voltage free to change.
    w.window.form().selectEntry({Ctl::Cmb0NV}, -1);
    w.window.form().selectEntry({Ctl::Cmb3Type, 12}, 1);
    w.type(cs.field, cs.typed);
    EXPECT_EQ(findTextField(w.c(), cs.field)->text, cs.shown) << cs.what;
  }
}

TEST(FieldEntry, WithoutAnIdentifiedChargerEveryStageCurrentBecomesZero) {
  ConnectedWindow w(noModelCode());
  // Makes sure the zeros below come from the missing rated current, since a missing nominal
  // voltage would give 0 as well.
  ASSERT_EQ(w.c().Cmb0NV.text(), "12V");
  for (const char* typed : {"1", "5", "12"}) {
    w.type({Ctl::Txt2, 3}, typed);
    EXPECT_EQ(w.c().Txt2[3].text, "0") << typed;
  }
}

// The key release alone applies the ceiling of 24 * 60 = 1440 minutes; the field is not left in
// this test.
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
  // The caret goes behind the four digits with nothing selected, so the next key does not replace
  // the text.
  EXPECT_EQ(w.c().Txt3[5].selStart, 4);
  EXPECT_EQ(w.c().Txt3[5].selLength, 0);
  // Only time conditions are cut.
  w.window.form().selectEntry({Ctl::Cmb3Type, 4}, 2);
  w.window.form().setText({Ctl::Txt3, 4}, "2000");
  w.keyUp({Ctl::Txt3, 4}, '0');
  EXPECT_EQ(w.c().Txt3[4].text, "2000");
}

// The limit is 4 hours, 240 minutes: 200 alone passes, 200 + 100 = 300 brings the message, and the
// 100 is left for the user to change.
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
  // 200 + 40 is exactly 240, which does not exceed the total. If the hidden 1000 counted, a second
  // message would appear.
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
  // No setFocus() comes before this call, so the handler itself has to move the focus.
  w.window.profile().Txt1_GotFocus(4);
  EXPECT_EQ(w.window.focus(), (CtlId{Ctl::Txt1, 4}));
  EXPECT_EQ(w.c().Txt1[4].selLength, 2);
  w.window.profile().Txt3_GotFocus(5);
  EXPECT_EQ(w.c().Txt3[5].selLength, 3);
}

// Enter tries just the next index of the same control array and stays if that field cannot take
// the focus. It does not search further: from Txt3(0) the hidden Txt3(1) stops it, although
// Txt3(4) is in use. Txt2(5) is the current of stage 3, the last of the default stages.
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
  // Element i + 1 holds Txt2(i), so this is the first stage's voltage. It keeps the charger's 14.4
  // while the field shows 20, over the ceiling of 16 and therefore red.
  EXPECT_EQ(w.window.profile().store().ProfStages[0][1], "14.4");
  EXPECT_EQ(w.c().Txt2[0].fore, Colour::Red);
  EXPECT_FALSE(w.c().CmdOK.enabled);
}

TEST(FieldEntry, ACorrectionIsRoundedFirstAndNeverEndsBeyondItsLimit) {
  struct Case {
    const char* what;
    const char* stage;  ///< stage 1's voltage and current, as a charger may hold them
    CtlId field;
    const char* typed;
    const char* shown;
  };
  // A ceiling of two decimals is cut, not rounded up: 14.35 - 0.2 = 14.15 gives 14.1, since 14.2
  // would lie beyond it. A typed value that is only rounded keeps its decimal, as in 14.0 and 7.0,
  // whereas a limit put in its place reads 7.
  const Case cases[] = {
      {"voltage above a stage of two decimals", "14.35", {Ctl::Txt3, 0}, "15", "14.1"},
      {"voltage above a stage ending in 5", "14.45", {Ctl::Txt3, 0}, "15", "14.2"},
      {"voltage that rounds up past the stage", "14.35", {Ctl::Txt3, 0}, "14.14", "14.1"},
      {"voltage that rounds up to its floor", "14.4", {Ctl::Txt3, 0}, "11.76", "11.8"},
      {"voltage inside", "14.4", {Ctl::Txt3, 0}, "13.96", "14.0"},
      {"current that rounds up past its stage less 1 A", "8", {Ctl::Txt3, 4}, "7.04", "7.0"},
      {"current above its stage less 1 A", "8", {Ctl::Txt3, 4}, "9", "7"},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.what);
    ConnectedWindow w;
    // Set as loading a profile sets it: the charger's own value, not corrected on entry.
    w.window.form().setText({Ctl::Txt2, cs.field.index == 0 ? 0 : 1}, cs.stage);
    w.window.form().selectEntry({Ctl::Cmb3Type, cs.field.index}, 2);
    w.type(cs.field, cs.typed);
    EXPECT_EQ(findTextField(w.c(), cs.field)->text, cs.shown);
    // The corrected value must pass the same check that marks fields red. Other fields may be
    // listed here without failing the test.
    for (const Finding& j : w.window.profile().findings().wrong()) {
      EXPECT_FALSE(j.field == cs.field) << "the corrected value is marked red";
    }
  }
}

TEST(FieldEntry, ATimeConditionIsHeldAtZeroAndTheSumCountsWhatGoesOut) {
  ConnectedWindow w;
  // This also removes transition 1's default 240 minutes. With them the sum below would exceed the
  // total even if the negative time were subtracted.
  w.type({Ctl::Txt3, 5}, "-30");
  EXPECT_EQ(w.c().Txt3[5].text, "0");

  // A negative time set by the program adds nothing to the sum: 300 minutes exceed 4 hours.
  w.type({Ctl::Txt1, 4}, "4");
  w.window.form().setText({Ctl::Txt3, 13}, "300");
  // Subtracted, -100 would give 300 - 100 = 200, within the 240 minutes, and OK would stay
  // enabled.
  w.window.form().setText({Ctl::Txt3, 21}, "-100");
  EXPECT_TRUE(w.window.profile().findings().timeSumExceeded);
  EXPECT_FALSE(w.c().CmdOK.enabled);
}

TEST(FieldEntry, AValueThatCannotBeEncodedIsNamedAndBlocksOk) {
  ChargerScript script = noModelCode();
  script.profile[6] = 0x9C;  // capacity 40000 Ah, beyond the signed 16 bits of its field
  script.profile[7] = 0x40;
  // Just the high byte changes; the low byte stays 0xF0, from the default 240 minutes.
  script.profile[117] = 0x90;  // transition 1's time: 0x90F0, 37104 minutes
  // The 10 A charger connected first leaves its rated current behind; without one, stage currents
  // are held at 0.
  ConnectedWindow w(script, kRated10A);
  const auto unsendable = w.window.profile().findings().notEncodable();
  ASSERT_EQ(unsendable.size(), 2u);
  EXPECT_EQ(unsendable[0].field, (CtlId{Ctl::Txt3, 5})) << "window order: the shown field first";
  EXPECT_EQ(unsendable[1].field, (CtlId{Ctl::Txt0, 1}));
  EXPECT_EQ(w.c().Txt3[5].fore, Colour::Red);
  EXPECT_FALSE(w.c().CmdOK.enabled);
  ASSERT_FALSE(w.dialogs.messages.empty());
  // This refers into the message list, so it has to be read before anything can add another
  // message.
  const std::string& told = w.dialogs.messages.back();
  EXPECT_NE(told.find("Nominal battery capacity: 40000 Ah cannot be written back"),
            std::string::npos)
      << told;
  EXPECT_NE(told.find("Stage 1 to 2, time above: 37104 min cannot be written back"),
            std::string::npos)
      << told;

  // Corrected on entry, the time is sendable; the hidden capacity still holds "OK".
  w.type({Ctl::Txt3, 5}, "120");
  EXPECT_EQ(w.window.profile().findings().notEncodable().size(), 1u);
  EXPECT_FALSE(w.c().CmdOK.enabled);
}

}  // namespace
}  // namespace qlx::test
