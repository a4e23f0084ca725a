/*
 * Fits the stage controls to the chosen number of stages and carries combiner choices into the
 * store. Cmb2Total_Click() refills the target lists and shows or hides each stage's fields; the
 * two combiner handlers share applyCombiner(). A combiner's store update is held back while
 * q_.Loading is set.
 */
#include "link/NumberText.h"
#include "link/Val.h"
#include "profile/ProfileEditor.h"

namespace qlx {

void ProfileEditor::Cmb2Total_Click() {
  unmarkHeld({Ctl::Cmb2Total});
  const int p = profileIndex();
  const int n = static_cast<int>(Val(c_.Cmb2Total.text()));
  if (p >= 0) store_.ProfStages[p][0] = std::to_string(c_.Cmb2Total.index + 1);

  // Emptied for all seven stages first, so that the lists of inactive stages stay empty.
  for (int s = 0; s < 7; ++s) form_.setEntries({Ctl::Cmb4SN, s}, {});
  for (int s = 1; s <= 7; ++s) {
    const bool active = s <= n;
    // Each stage owns two neighbouring fields: stage 3 has elements 4 and 5.
    for (int i : {2 * s - 2, 2 * s - 1}) {
      form_.setEnabled({Ctl::Txt2, i}, active);
      form_.setVisible({Ctl::Txt2, i}, active);
    }
    form_.setVisible({Ctl::LabStage, s - 1}, active);
    if (!active) continue;
    std::vector<std::string> others;
    for (int t = 1; t <= n; ++t) {
      if (t != s) others.push_back(std::to_string(t));
    }
    form_.setEntries({Ctl::Cmb4SN, s - 1}, std::move(others));
  }
  // Has to follow the refill, as it looks for the stored stage number among the new entries.
  if (p >= 0) selectStoredTargets(p);

  for (int k = 0; k < 7; ++k) {
    if (k <= n - 1) {
      // The last active stage returns to stage 1.
      const int to = k < n - 1 ? k + 2 : 1;
      form_.setText({Ctl::LabNext, k},
                    "Stage " + std::to_string(k + 1) + " to " + std::to_string(to));
      form_.setVisible({Ctl::LabNext, k}, true);
      for (int c = 0; c < kConditionKinds; ++c) {
        if (!editorShowsConditionKind(c)) continue;
        form_.setVisible(conditionId(Ctl::Cmb3Type, k, c), true);
        form_.setVisible(conditionId(Ctl::Txt3, k, c), true);
      }
    } else {
      form_.setVisible({Ctl::LabNext, k}, false);
      for (int c = 0; c < kConditionKinds; ++c) {
        form_.setVisible(conditionId(Ctl::Cmb3Type, k, c), false);
        form_.setVisible(conditionId(Ctl::Txt3, k, c), false);
      }
    }
  }
  CheckProfile();
}

void ProfileEditor::Cmb3Type_Click(int i) {
  unmarkHeld({Ctl::Cmb3Type, i});
  applyCombiner(Ctl::Cmb3Type, Ctl::Txt3, i);
  CheckProfile();
}

void ProfileEditor::Cmb4Type_Click(int i) {
  unmarkHeld({Ctl::Cmb4Type, i});
  applyCombiner(Ctl::Cmb4Type, Ctl::Txt4, i);
}

void ProfileEditor::applyCombiner(Ctl combiners, Ctl values, int i) {
  const ListBox& combiner = *findListBox(c_, {combiners, i});
  const bool none = combiner.index == 0;
  // A condition that is not used has no value.
  if (none) form_.setText({values, i}, "");
  form_.setBack({values, i}, none ? Colour::WindowBackground : c_.CmbPN.back);
  form_.setEnabled({values, i}, !none);
  const int p = profileIndex();
  // loadConditions() selects the combiner before it sets the value, so storing during a load would
  // pair the new combiner with the text still shown from before.
  if (!q_.Loading && p >= 0) {
    auto& stored = combiners == Ctl::Cmb3Type ? store_.ProfNext[p] : store_.ProfAny[p];
    // Combiner 2 with 14.4 is stored as "214.4"; loadConditions() splits it again after the first
    // character, so the index must stay a single digit.
    stored[i] =
        std::to_string(combiner.index) + numberText(Val(findTextField(c_, {values, i})->text));
  }
}

}  // namespace qlx
