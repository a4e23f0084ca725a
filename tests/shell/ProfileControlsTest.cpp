/*
 * Checks how the lists of the profile editor act on the fields beside them and on the stored
 * profile. Each test starts with a connected charger and profile 1 loaded, chooses entries through
 * the form, and then reads both the controls and the store. The two can differ, since a condition
 * is stored as one text made of the combiner's entry number and the value.
 */
#include "tests/shell/WindowFixture.h"

namespace qlx::test {
namespace {

// The lists of the profile editor after connecting to a charger with the default script.
class ProfileControlsTest : public WindowFixture {
 protected:
  // The charger must be on its port before Form_Load, which finds it and loads the profiles.
  void SetUp() override {
    addCharger(1);
    window.Form_Load();
  }
};

TEST_F(ProfileControlsTest, ChoosingNoneEmptiesTheValueAndStoresZero) {
  window.form().selectEntry({Ctl::Cmb3Type, 0}, 0);
  EXPECT_EQ(c().Txt3[0].text, "");
  EXPECT_FALSE(c().Txt3[0].enabled);
  EXPECT_EQ(c().Txt3[0].back, Colour::WindowBackground);
  // The first 0 is the entry "none" and the second is the value, stored although the field is
  // empty.
  EXPECT_EQ(window.profile().store().ProfNext[0][0], "00");
  // Back and forth between the profiles shows the stored 0 in the disabled field.
  window.form().selectEntry({Ctl::CmbPN}, 1);
  window.form().selectEntry({Ctl::CmbPN}, 0);
  // Loading takes the value from the store, so the field that was emptied by hand now shows 0.
  // Both displays stand for the same stored "00".
  EXPECT_EQ(c().Txt3[0].text, "0");
  EXPECT_FALSE(c().Txt3[0].enabled);
}

TEST_F(ProfileControlsTest, ChoosingACombinerEnablesTheValueAndStoresIt) {
  window.form().selectEntry({Ctl::Cmb3Type, 4}, 1);
  EXPECT_TRUE(c().Txt3[4].enabled);
  EXPECT_EQ(c().Txt3[4].back, Colour::FieldBackground);
  // Entry 1 with the value 0. Typing 1.5 replaces the value and keeps the leading entry number,
  // giving "11.5", which is not eleven and a half.
  EXPECT_EQ(window.profile().store().ProfNext[0][4], "10");
  window.form().setText({Ctl::Txt3, 4}, "1.5");
  EXPECT_EQ(window.profile().store().ProfNext[0][4], "11.5");
  window.form().selectEntry({Ctl::Cmb4Type, 9}, 2);
  EXPECT_EQ(window.profile().store().ProfAny[0][9], "20");
}

TEST_F(ProfileControlsTest, NumberOfStagesShapesFieldsColumnsAndTargets) {
  struct Case {
    int entry;
    std::vector<std::string> captions;  // visible column captions
    // The targets offered to stage 2, which leave out stage 2 itself: with three stages 1 and 3,
    // with a single stage nothing.
    std::vector<std::string> row1Targets;
  };
  const Case cases[] = {
      {0, {"Stage 1 to 1"}, {}},
      {2, {"Stage 1 to 2", "Stage 2 to 3", "Stage 3 to 1"}, {"1", "3"}},
      {3, {"Stage 1 to 2", "Stage 2 to 3", "Stage 3 to 4", "Stage 4 to 1"}, {"1", "3", "4"}},
  };
  for (const auto& cs : cases) {
    window.form().selectEntry({Ctl::Cmb2Total}, cs.entry);
    // The list starts at one stage, so entry 2 means three stages.
    const int n = cs.entry + 1;
    std::vector<std::string> captions;
    for (int k = 0; k < 7; ++k) {
      if (c().LabNext[k].visible) captions.push_back(c().LabNext[k].caption);
      // Each column takes eight fields, so 8 * k is the first field of column k, and the one after
      // it is the voltage rise.
      EXPECT_EQ(c().Txt3[8 * k].visible, k < n) << n << " stages, column " << k;
      EXPECT_FALSE(c().Txt3[8 * k + 1].visible) << "voltage rise never shows";
    }
    EXPECT_EQ(captions, cs.captions);
    EXPECT_EQ(c().Cmb4SN[1].entries, cs.row1Targets);
    for (int s = 0; s < 7; ++s) EXPECT_EQ(c().Txt2[2 * s].visible, s < n);
    EXPECT_EQ(window.profile().store().ProfStages[0][0], std::to_string(n));
  }
}

TEST_F(ProfileControlsTest, NominalVoltageSetsProtectionVoltageAndLimits) {
  struct Case {
    int entry;
    const char* protection;
    float margin, condMin, condMax;
  };
  // Protection is 1.5 times the nominal voltage, 12 V giving 18. The margin and limits grow in
  // proportion, so 24 V has twice the 12 V values. With no entry selected, protection is 0 and the
  // limits are half those of 12 V.
  const Case cases[] = {{-1, "0", 0.1f, 5.9f, 7.9f},
                        {0, "18", 0.2f, 11.8f, 15.8f},
                        {1, "36", 0.4f, 23.6f, 31.6f},
                        {2, "72", 0.8f, 47.2f, 63.2f}};
  for (const auto& cs : cases) {
    // The charger locks the list in the window; the program may still choose an entry.
    window.form().selectEntry({Ctl::Cmb0NV}, cs.entry);
    // Calls the handler directly, so the checks hold whether or not the selection above has
    // already run it.
    window.profile().Cmb0NV_Click();
    EXPECT_EQ(c().Txt1[1].text, cs.protection) << cs.entry;
    EXPECT_FLOAT_EQ(window.profile().VoltMargin(), cs.margin) << cs.entry;
    EXPECT_FLOAT_EQ(window.profile().CondVoltMin(), cs.condMin) << cs.entry;
    EXPECT_FLOAT_EQ(window.profile().CondVoltMax(), cs.condMax) << cs.entry;
  }
}

}  // namespace
}  // namespace qlx::test
