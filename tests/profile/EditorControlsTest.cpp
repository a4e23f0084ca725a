/*
 * Checks how the editor's control names are parsed and printed, which of the named fields a user
 * may edit, and which controls the profile check reports. Most tests turn a name into an id with
 * parseEditorControl and judge that id; the last fills a Controls by hand and passes it to
 * findProfileConflicts. There is no window or charger here, so each test depends on its own values
 * alone.
 */
#include <gtest/gtest.h>

#include "form/ControlTable.h"
#include "profile/EditorControls.h"
#include "profile/ProfileFindings.h"

namespace qlx {
namespace {

TEST(EditorControls, NamesReadBackAsTheSameControl) {
  for (const char* name : {"Txt1(4)", "Txt2(0)", "Txt3(5)", "Txt0(1)", "Cmb3Type(55)", "Cmb4SN(6)",
                           "Cmb2Total", "Cmb0NV", "CmbPN"}) {
    const auto id = parseEditorControl(name);
    ASSERT_TRUE(id) << name;
    EXPECT_EQ(controlName(*id), name);
  }
}

TEST(EditorControls, RejectsWhatIsNoEditorControl) {
  for (const char* name : {"", "Txt9(1)", "Txt2", "Txt2()", "Txt2(14)", "Txt2(-1)", "Txt0(0)",
                           "Txt2(1", "Txt2(1x)", "Cmb2Total(0)", "CmdOK", "txt2(0)"}) {
    EXPECT_FALSE(parseEditorControl(name)) << name;
  }
}

TEST(EditorControls, OnlyTheDisplayedFieldsAreuserEditable) {
  struct Case {
    const char* name;
    bool editable;
  };
  const Case cases[] = {
      {"Txt1(4)", true},   {"Txt1(1)", false},     {"Txt2(7)", true},       {"Txt2(8)", false},
      {"Txt3(0)", true},   {"Txt3(4)", true},      {"Txt3(29)", true},      {"Txt3(2)", false},
      {"Txt3(32)", false}, {"Cmb3Type(13)", true}, {"Cmb3Type(14)", false}, {"Txt0(1)", false},
      {"Txt4(0)", false},  {"Cmb0NV", true},       {"Cmb2Total", true},     {"CmbPN", false},
  };
  for (const auto& c : cases) {
    // The id is used without a check, so a new row needs a name that parses, as Txt4(0) does
    // although it is not editable.
    EXPECT_EQ(userEditable(*parseEditorControl(c.name)), c.editable) << c.name;
  }
}

TEST(EditorControls, WrongControlsAreListedInWindowOrder) {
  // Two stages at 12 V nominal: stage 2's voltage above the ceiling, the first transition's
  // combiners mixed, and times that add up to more than four hours.
  Controls c;
  c.Cmb0NV = {{"12V", "24V", "48V"}, 0};
  c.Cmb2Total = {{"1", "2", "3", "4"}, 1};
  c.Txt1[1].text = "18";
  c.Txt1[4].text = "4";
  for (const auto& [j, text] : {std::pair{0, "14.4"}, {1, "8"}, {2, "17"}, {3, "8"}}) {
    c.Txt2[j].text = text;
  }
  for (auto& combiner : c.Cmb3Type) combiner.index = 0;
  c.Cmb3Type[0].index = 1;
  c.Txt3[0].text = "14";
  c.Cmb3Type[5].index = 2;
  c.Txt3[5].text = "200";
  c.Cmb3Type[13].index = 2;
  c.Txt3[13].text = "100";
  const ProfileFindings found = findProfileConflicts(c, {0.2f, 11.8f, 15.8f, 10});
  std::string names;
  for (const Finding& wrong : found.wrong()) names += controlName(wrong.field) + " ";
  // The times 200 and 100 make 300 minutes against 4 * 60 = 240, so both time fields are listed.
  // Cmb3Type(0) and Cmb3Type(5) hold 1 and 2 in the same transition and are both listed;
  // Cmb3Type(13) has no other condition beside it to differ from.
  EXPECT_EQ(names, "Txt2(2) Cmb3Type(0) Txt3(5) Cmb3Type(5) Txt3(13) ");
  EXPECT_FALSE(found.consistent());
}

}  // namespace
}  // namespace qlx
