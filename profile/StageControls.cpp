#include "link/NumberText.h"
#include "link/Val.h"
#include "shell/FrmMain.h"

namespace qlx {

void FrmMain::Cmb2Total_Click() {
  const int p = profileIndex();
  const int n = static_cast<int>(Val(c_.Cmb2Total.text()));
  if (p >= 0) store.ProfStages[p][0] = std::to_string(c_.Cmb2Total.index + 1);

  for (int s = 0; s < 7; ++s) SetEntries({Ctl::Cmb4SN, s}, {});
  for (int s = 1; s <= 7; ++s) {
    const bool active = s <= n;
    for (int i : {2 * s - 2, 2 * s - 1}) {
      SetEnabled({Ctl::Txt2, i}, active);
      SetVisible({Ctl::Txt2, i}, active);
    }
    SetVisible({Ctl::LabStage, s - 1}, active);
    if (!active) continue;
    std::vector<std::string> others;
    for (int t = 1; t <= n; ++t) {
      if (t != s) others.push_back(std::to_string(t));
    }
    SetEntries({Ctl::Cmb4SN, s - 1}, std::move(others));
  }
  if (p >= 0) SelectStoredTargets(p);

  for (int k = 0; k < 7; ++k) {
    if (k <= n - 1) {
      // The last active stage returns to stage 1.
      const int to = k < n - 1 ? k + 2 : 1;
      SetText({Ctl::LabNext, k}, "Stage " + std::to_string(k + 1) + " to " + std::to_string(to));
      SetVisible({Ctl::LabNext, k}, true);
      for (int c : {0, 2, 4, 5}) {
        SetVisible({Ctl::Cmb3Type, 8 * k + c}, true);
        SetVisible({Ctl::Txt3, 8 * k + c}, true);
      }
    } else {
      SetVisible({Ctl::LabNext, k}, false);
      for (int c = 0; c < 8; ++c) {
        SetVisible({Ctl::Cmb3Type, 8 * k + c}, false);
        SetVisible({Ctl::Txt3, 8 * k + c}, false);
      }
    }
  }
  CheckProfile();
}

void FrmMain::Cmb3Type_Click(int i) {
  ApplyCombiner(Ctl::Cmb3Type, Ctl::Txt3, i);
  CheckProfile();
}

void FrmMain::Cmb4Type_Click(int i) {
  ApplyCombiner(Ctl::Cmb4Type, Ctl::Txt4, i);
}

void FrmMain::ApplyCombiner(Ctl combiners, Ctl values, int i) {
  const ListBox& combiner = *listBox({combiners, i});
  const bool none = combiner.index == 0;
  // A condition that is not used has no value.
  if (none) SetText({values, i}, "");
  SetBack({values, i}, none ? Colour::WindowBackground : c_.CmbPN.back);
  SetEnabled({values, i}, !none);
  const int p = profileIndex();
  if (!Loading && p >= 0) {
    auto& stored = combiners == Ctl::Cmb3Type ? store.ProfNext[p] : store.ProfAny[p];
    stored[i] = std::to_string(combiner.index) + NumberText(Val(textField({values, i})->text));
  }
}

}  // namespace qlx
