/*
 * Checks the texts that name a profile field and report a change to it, in the window's form and
 * in the ASCII form for scripts. Rows of the field table are held to general rules, with
 * expectations built from the row itself, and fixed examples then pin the exact wording.
 * fieldChangeText() reports a correction and fieldDifferenceText() a value sent against the one
 * held; both contain the name that fieldName() gives for a number of stages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "form/ControlTable.h"
#include "form/FieldText.h"
#include "form/ProfileFields.h"

namespace qlx {

// googletest finds this through the namespace of ProfileField, so it has to stand outside the
// unnamed namespace below. Without it a failing row would print as an address.
void PrintTo(const ProfileField* f, std::ostream* os) {
  *os << controlName(f->id) << " (" << f->name << ")";
}

namespace {

// The cast matters where char is signed: 0xC2, the first UTF-8 byte of the degree sign, would be
// -62 and pass as below 0x80. An empty text counts as ASCII.
bool ascii(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
}

// The pointers lead into the list that profileFields() returns, so they hold only as long as that
// list does.
std::vector<const ProfileField*> shownFields() {
  std::vector<const ProfileField*> shown;
  for (const ProfileField& f : profileFields()) {
    if (f.shown) shown.push_back(&f);
  }
  return shown;
}

// Every field the window shows, by its row of the field table.
class ShownField : public ::testing::TestWithParam<const ProfileField*> {};

// Names of transitions change with the number of stages: Txt3(21) is "Stage 3 to 1" with three
// stages but "Stage 3 to 4" with two. A name that is unique at one number could collide at
// another, so each is tried.
TEST_P(ShownField, HasAPlainNameNoOtherFieldHasAtAnyNumberOfStages) {
  const ProfileField& f = *GetParam();
  for (int stages = 1; stages <= 4; ++stages) {
    const std::string name = fieldName(f, stages);
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(name.find('('), std::string::npos) << "no control name: " << name;
    // Hidden fields are compared too, so a shown name cannot be mistaken for a hidden field's.
    for (const ProfileField& other : profileFields()) {
      if (other.id == f.id) continue;
      EXPECT_NE(fieldName(other, stages), name) << controlName(other.id) << ", " << stages;
    }
  }
}

TEST_P(ShownField, ItsChangeTextCarriesItsUnitInTheWindowAndInAscii) {
  const ProfileField& f = *GetParam();
  // The nominal voltage's entries carry their unit ("12V"): it is said once, as for a field.
  const bool nominal = f.limit == FieldLimit::NominalVoltage;
  const std::string from = nominal ? "12V" : "2";
  const std::string to = nominal ? "24V" : "1";
  // The V leaves both values and is expected once, at the end: 12V and 24V share a single V after
  // the 24.
  const std::string values = nominal ? "12 \u2192 24" : "2 \u2192 1";
  const std::string unit = f.unit.empty() ? "" : " " + f.unit;
  EXPECT_EQ(fieldChangeText(f, from, to, 4, FieldNaming::Window),
            fieldName(f, 4) + ": " + values + unit);

  const std::string script = fieldChangeText(f, from, to, 4, FieldNaming::Script);
  EXPECT_TRUE(script.starts_with(controlName(f.id) + " " + fieldName(f, 4) + ": ")) << script;
  EXPECT_NE(script.find(" -> "), std::string::npos) << script;
  EXPECT_TRUE(ascii(script)) << script;
  // The unit is compared as the table spells it, which works for units that are ASCII there; a
  // degree sign is dropped for scripts and would not match.
  if (!f.unit.empty()) {
    EXPECT_TRUE(script.ends_with(" " + f.unit)) << script;
  }
}

// Turns Txt2(0) into Txt2_0, as googletest wants letters, digits and underscores in a parameter's
// name. The names must also differ, which rests on each row having its own control.
std::string rowName(const ::testing::TestParamInfo<const ProfileField*>& info) {
  std::string name;
  for (char ch : controlName(info.param->id)) {
    if (ch == '(') name += '_';
    // isalnum() is undefined for a negative char, hence the cast.
    if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
  }
  return name;
}

// A row added to the table as shown gets both ShownField tests without a change here.
INSTANTIATE_TEST_SUITE_P(FieldTable, ShownField, ::testing::ValuesIn(shownFields()), rowName);

// Every row's texts for qlxctl stay ASCII, the units too ("°C" reads "C").
TEST(FieldText, EveryFieldIsNamedInAsciiForScripts) {
  for (const ProfileField& f : profileFields()) {
    // The empty held value brings in the wording for a missing value, which has to be ASCII as
    // well.
    const std::string text = fieldDifferenceText(f, "5", "", 4, FieldNaming::Script);
    EXPECT_TRUE(ascii(text)) << text;
    EXPECT_FALSE(fieldName(f, 4).empty()) << controlName(f.id);
  }
}

struct TextCase {
  // Also serves as the test's name, so it has to be unique and free of spaces and punctuation.
  const char* what;
  CtlId id;
  int stages;
  FieldNaming naming;
  bool difference;  ///< sent and held rather than a correction
  const char* from;
  // An empty text stands for an emptied field and is written as "(empty)".
  const char* to;
  const char* text;
};

// Without this a failing case would print as the raw bytes of the struct.
void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.what;
}

class FieldTextCase : public ::testing::TestWithParam<TextCase> {};

TEST_P(FieldTextCase, SaysTheFieldAsTheWindowShowsIt) {
  const TextCase& c = GetParam();
  // The result is dereferenced at once, so an example's id has to name a row of the field table.
  const ProfileField& f = *profileField(c.id);
  EXPECT_EQ(c.difference ? fieldDifferenceText(f, c.from, c.to, c.stages, c.naming)
                         : fieldChangeText(f, c.from, c.to, c.stages, c.naming),
            c.text);
}

constexpr FieldNaming kWindow = FieldNaming::Window;
constexpr FieldNaming kScript = FieldNaming::Script;

// Txt3(21) is 8 * 2 + 5, the time condition of transition 3. With three stages it is the last and
// leads back to stage 1; with two it lies beyond them and keeps the plain count, 3 to 4. A
// correction gives the unit once, after the new value, but when that is empty the unit moves to
// the old one. A difference gives it to both values, so 12V and 24 read as 12 V and 24 V.
INSTANTIATE_TEST_SUITE_P(
    Examples, FieldTextCase,
    ::testing::Values(TextCase{"StageVoltage",
                               {Ctl::Txt2, 0},
                               4,
                               kWindow,
                               false,
                               "18",
                               "16",
                               "Stage 1 charging voltage: 18 \u2192 16 V"},
                      TextCase{"StageVoltageForScripts",
                               {Ctl::Txt2, 0},
                               4,
                               kScript,
                               false,
                               "18",
                               "16",
                               "Txt2(0) Stage 1 charging voltage: 18 -> 16 V"},
                      TextCase{"TimeOfTransition2",
                               {Ctl::Txt3, 13},
                               4,
                               kWindow,
                               false,
                               "2000",
                               "1440",
                               "Stage 2 to 3, time above: 2000 \u2192 1440 min"},
                      TextCase{"LastTransitionOfThree",
                               {Ctl::Txt3, 21},
                               3,
                               kWindow,
                               false,
                               "2000",
                               "1440",
                               "Stage 3 to 1, time above: 2000 \u2192 1440 min"},
                      TextCase{"OnlyTransition",
                               {Ctl::Txt3, 4},
                               1,
                               kWindow,
                               false,
                               "12",
                               "9",
                               "Stage 1 to 1, current below: 12 \u2192 9 A"},
                      TextCase{"TransitionBeyondTheStages",
                               {Ctl::Txt3, 21},
                               2,
                               kWindow,
                               false,
                               "5",
                               "6",
                               "Stage 3 to 4, time above: 5 \u2192 6 min"},
                      TextCase{"Combiner",
                               {Ctl::Cmb3Type, 0},
                               4,
                               kWindow,
                               false,
                               "or",
                               "none",
                               "Stage 1 to 2, voltage above, combiner: or \u2192 none"},
                      TextCase{"EmptiedValue",
                               {Ctl::Txt3, 3},
                               4,
                               kWindow,
                               false,
                               "5",
                               "",
                               "Stage 1 to 2, temperature rise above: 5 \u00B0C \u2192 (empty)"},
                      TextCase{"EmptiedValueForScripts",
                               {Ctl::Txt3, 3},
                               4,
                               kScript,
                               false,
                               "5",
                               "",
                               "Txt3(3) Stage 1 to 2, temperature rise above: 5 C -> (empty)"},
                      TextCase{"AnyStageRow",
                               {Ctl::Txt4, 8},
                               4,
                               kWindow,
                               false,
                               "14",
                               "",
                               "Stage 2 to any stage, voltage above: 14 V \u2192 (empty)"},
                      TextCase{"ReadBack",
                               {Ctl::Txt2, 0},
                               4,
                               kWindow,
                               true,
                               "14.4",
                               "13",
                               "Stage 1 charging voltage: sent 14.4 V, held 13 V"},
                      TextCase{"ReadBackForScripts",
                               {Ctl::Txt2, 0},
                               4,
                               kScript,
                               true,
                               "14.4",
                               "13",
                               "Txt2(0) Stage 1 charging voltage: sent 14.4 V, held 13 V"},
                      TextCase{"ReadBackOfTheNominalVoltage",
                               {Ctl::Cmb0NV},
                               4,
                               kWindow,
                               true,
                               "12V",
                               "24",
                               "Nominal battery voltage: sent 12 V, held 24 V"},
                      TextCase{"ReadBackOfTheStageCount",
                               {Ctl::Cmb2Total},
                               4,
                               kWindow,
                               true,
                               "4",
                               "3",
                               "Number of stages: sent 4, held 3"}),
    [](const ::testing::TestParamInfo<TextCase>& row) { return std::string(row.param.what); });

}  // namespace
}  // namespace qlx
