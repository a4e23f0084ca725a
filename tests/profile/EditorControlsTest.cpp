#include <gtest/gtest.h>

#include "profile/EditorControls.h"

namespace qlx {
namespace {

TEST(EditorControls, NamesReadBackAsTheSameControl) {
  for (const char* name : {"Txt1(4)", "Txt2(0)", "Txt3(5)", "Txt0(1)", "Cmb3Type(55)", "Cmb4SN(6)",
                           "Cmb2Total", "Cmb0NV", "CmbPN"}) {
    const auto id = ParseEditorControl(name);
    ASSERT_TRUE(id) << name;
    EXPECT_EQ(EditorControlName(*id), name);
  }
}

TEST(EditorControls, RejectsWhatIsNoEditorControl) {
  for (const char* name : {"", "Txt9(1)", "Txt2", "Txt2()", "Txt2(14)", "Txt2(-1)", "Txt0(0)",
                           "Txt2(1", "Txt2(1x)", "Cmb2Total(0)", "CmdOK", "txt2(0)"}) {
    EXPECT_FALSE(ParseEditorControl(name)) << name;
  }
}

TEST(EditorControls, OnlyTheDisplayedFieldsAreUserEditable) {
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
    EXPECT_EQ(UserEditable(*ParseEditorControl(c.name)), c.editable) << c.name;
  }
}

TEST(EditorControls, RedControlsAreTheShownOnesInWindowOrder) {
  Controls c;
  c.Txt3[5].fore = Colour::Red;
  c.Txt2[2].fore = Colour::Red;
  c.Cmb3Type[4].fore = Colour::Red;
  c.Txt2[9] = {"", false, false, Colour::Red};  // a stage beyond the count keeps its colour
  c.Cmb2Total.back = Colour::Red;
  std::string names;
  for (const CtlId id : RedEditorControls(c)) names += EditorControlName(id) + " ";
  EXPECT_EQ(names, "Cmb2Total Txt2(2) Cmb3Type(4) Txt3(5) ");
}

}  // namespace
}  // namespace qlx
