/*
 * Sets up the profile page and ties its controls to the editor's methods. The constructor fills
 * the lists, labels and button texts through the form, then binds the handlers, and from there on
 * the form drives the editor: a change, key or click arrives with its array index and is passed to
 * the method for that control. What the editor sets itself takes the same path, so emptying the
 * fields also runs their change handlers.
 */
#include "profile/ProfileEditor.h"

#include "link/NumberText.h"
#include "link/Val.h"

namespace qlx {

// The editor keeps references, so the form, link, dialogs, charger identity and calendar must
// outlive it; only `files` may be null. Through c_ it reads the same controls that it changes
// through form_, so a new text is visible there at once.
ProfileEditor::ProfileEditor(Form& form, ChargerLink& link, Dialogs& dialogs,
                             const ChargerIdentity& charger, ProfileFiles* files,
                             const Calendar& calendar)
    : form_(form),
      c_(form.controls()),
      link_(link),
      dialogs_(dialogs),
      charger_(charger),
      files_(files),
      calendar_(calendar) {
  std::vector<std::string> nominal;
  for (int i = 0; i < kNominalEntries; ++i) {
    nominal.push_back(numberText(nominalVolts(i)) + "V");
  }
  // The order matters: an entry's position is the index that selectNominal and Cmb0NV_Click pass
  // to the voltage functions.
  form_.setEntries({Ctl::Cmb0NV}, nominal);
  const std::vector<std::string> combiners(kCombinerNames.begin(), kCombinerNames.end());
  form_.setEntries({Ctl::CmbPN}, {"1", "2"});
  std::vector<std::string> stageCounts;
  for (int n = 1; n <= kShownStages; ++n) stageCounts.push_back(std::to_string(n));
  form_.setEntries({Ctl::Cmb2Total}, stageCounts);
  for (int e = 0; e < kStageRows * kConditionKinds; ++e) {
    form_.setEntries({Ctl::Cmb3Type, e}, combiners);
    form_.setEntries({Ctl::Cmb4Type, e}, combiners);
    // The condition kinds repeat within each stage row, so the remainder of e gives the kind.
    const bool shown = editorShowsConditionKind(e % kConditionKinds);
    form_.setVisible({Ctl::Cmb3Type, e}, shown);
    form_.setVisible({Ctl::Txt3, e}, shown);
  }
  for (int s = 0; s < kStageRows; ++s) {
    form_.setText({Ctl::LabStage, s}, s < kShownStages ? "Stage " + std::to_string(s + 1)
                                                       : "Stage " + std::to_string(s + 1) + " :");
    form_.setText({Ctl::LabAny, s}, "For " + std::to_string(s + 1) + " to");
  }
  form_.setText({Ctl::Lab0, 0},
                "Red color means wrong entry or conflict of previous setting .Recheck just "
                "entered setting .");
  form_.setText({Ctl::Lab0, 12},
                "**  Stage 1 to 2 charging current condition cannot be used  due to conflict "
                "with self check on power up .");
  form_.setText({Ctl::CmdOK}, "OK");
  // Stays disabled until CheckProfile finds a consistent profile.
  form_.setEnabled({Ctl::CmdOK}, false);
  for (int i = 0; i < 5; ++i) form_.setText({Ctl::CmdOKPage, i}, "OK");
  form_.setText({Ctl::CmdSaveProfile}, "Save profile...");
  form_.setText({Ctl::CmdLoadProfile}, "Load profile...");
  // Bound last, so that filling the controls above does not run the editor's handlers on a
  // half-prepared page.
  bindHandlers();
}

// The editor's rows of the control table's handlers.
void ProfileEditor::bindHandlers() {
  // Each handler captures this, so the editor must stay at its address for as long as the form can
  // call it.
  form_.bind(Ctl::CmbPN, {.change = [this](int) { CmbPN_Click(); }});
  form_.bind(Ctl::Cmb0NV, {.change = [this](int) { Cmb0NV_Click(); }});
  form_.bind(Ctl::Cmb2Total, {.change = [this](int) { Cmb2Total_Click(); }});
  form_.bind(Ctl::Cmb3Type, {.change = [this](int i) { Cmb3Type_Click(i); }});
  form_.bind(Ctl::Cmb4Type, {.change = [this](int i) { Cmb4Type_Click(i); }});
  form_.bind(Ctl::Txt0, {.change = [this](int i) { Txt0_Change(i); }});
  form_.bind(Ctl::Txt1, {.change = [this](int i) { Txt1_Change(i); },
                         .gotFocus = [this](int i) { Txt1_GotFocus(i); },
                         .keyUp = [this](int i, int key) { Txt1_KeyUp(i, key); },
                         .lostFocus = [this](int i) { Txt1_LostFocus(i); }});
  form_.bind(Ctl::Txt2, {.change = [this](int i) { Txt2_Change(i); },
                         .gotFocus = [this](int i) { Txt2_GotFocus(i); },
                         .keyUp = [this](int i, int key) { Txt2_KeyUp(i, key); },
                         .lostFocus = [this](int i) { Txt2_LostFocus(i); }});
  form_.bind(Ctl::Txt3, {.change = [this](int i) { Txt3_Change(i); },
                         .gotFocus = [this](int i) { Txt3_GotFocus(i); },
                         .keyUp = [this](int i, int key) { Txt3_KeyUp(i, key); },
                         .lostFocus = [this](int i) { Txt3_LostFocus(i); }});
  form_.bind(Ctl::Txt4, {.change = [this](int i) { Txt4_Change(i); }});
  form_.bind(Ctl::CmdOK, {.click = [this](int) { CmdOK_Click(); }});
  form_.bind(Ctl::CmdSaveProfile, {.click = [this](int) { saveProfileFile(); }});
  form_.bind(Ctl::CmdLoadProfile, {.click = [this](int) { loadProfileFile(); }});
  form_.bind(Ctl::CmdOKPage, {.click = [this](int i) { clickPage(i); }});
}

void ProfileEditor::clickPage(int page) {
  using Click = void (ProfileEditor::*)();
  // The position in the table is the button's index; an index outside it does nothing.
  static constexpr std::array<Click, 5> kPages{
      &ProfileEditor::CmdOK0_Click, &ProfileEditor::CmdOK1_Click, &ProfileEditor::CmdOK2_Click,
      &ProfileEditor::CmdOK3_Click, &ProfileEditor::CmdOK4_Click};
  if (page >= 0 && page < static_cast<int>(kPages.size())) {
    (this->*kPages[static_cast<std::size_t>(page)])();
  }
}

void ProfileEditor::emptyProfileFields() {
  // Starts at 1, so Txt0(0) keeps its text. Unless Loading is set or no profile is selected, the
  // change handlers store the emptied texts, which clears the shown profile in the store as well.
  for (int i = 1; i < static_cast<int>(c_.Txt0.size()); ++i) form_.setText({Ctl::Txt0, i}, "");
  for (int i = 0; i < static_cast<int>(c_.Txt1.size()); ++i) form_.setText({Ctl::Txt1, i}, "");
  for (int i = 0; i < static_cast<int>(c_.Txt2.size()); ++i) form_.setText({Ctl::Txt2, i}, "");
  for (int e = 0; e < 56; ++e) {
    form_.selectEntry({Ctl::Cmb3Type, e}, 0);
    form_.setText({Ctl::Txt3, e}, "");
    form_.selectEntry({Ctl::Cmb4Type, e}, 0);
    form_.setText({Ctl::Txt4, e}, "");
  }
  for (int s = 0; s < 7; ++s) {
    // A target list that has not been filled has no first entry to select.
    if (!c_.Cmb4SN[s].entries.empty()) form_.selectEntry({Ctl::Cmb4SN, s}, 0);
  }
}

int ProfileEditor::shownStages() const {
  // The entry's text is the count, not its index: index 2 reads "3" and gives 3.
  return c_.Cmb2Total.index < 0 ? 0 : static_cast<int>(Val(c_.Cmb2Total.text()));
}

}  // namespace qlx
