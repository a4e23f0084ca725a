#include <cmath>

#include "link/NumberText.h"
#include "link/Val.h"
#include "shell/FrmMain.h"

namespace qlx {

void FrmMain::CmbPN_Click() {
  const int p = profileIndex();
  if (p < 0) return;
  SetText({Ctl::Image1}, std::to_string(p + 1));

  // A known charger fixes the nominal voltage; otherwise the profile's own one is shown.
  if (ModelCode.empty()) {
    const float nominal = Val(store.ProfGeneral[p][0]);
    if (nominal == 12.0f) SelectEntry({Ctl::Cmb0NV}, 0);
    if (nominal == 24.0f) SelectEntry({Ctl::Cmb0NV}, 1);
    if (nominal == 48.0f) SelectEntry({Ctl::Cmb0NV}, 2);
  }

  for (int i = 1; i <= 5; ++i) SetText({Ctl::Txt0, i}, store.ProfGeneral[p][i]);
  // The protection voltage always follows the nominal voltage and is not loaded.
  for (int i : {0, 2, 3, 4}) SetText({Ctl::Txt1, i}, store.ProfProtect[p][i]);

  Loading = true;
  const float stages = Val(store.ProfStages[p][0]);
  const int entries = static_cast<int>(c_.Cmb2Total.entries.size());
  SelectEntry({Ctl::Cmb2Total}, stages <= static_cast<float>(entries)
                                    ? static_cast<int>(std::nearbyint(stages)) - 1
                                    : entries - 1);

  const int shownStages = static_cast<int>(Val(c_.Cmb2Total.text()));
  for (int i = 0; i < 14; ++i) {
    SetText({Ctl::Txt2, i}, i < 2 * shownStages ? store.ProfStages[p][i + 1] : "");
  }
  LoadConditions(Ctl::Cmb3Type, Ctl::Txt3, store.ProfNext[p]);
  SelectStoredTargets(p);
  LoadConditions(Ctl::Cmb4Type, Ctl::Txt4, store.ProfAny[p]);
  Loading = false;
}

void FrmMain::LoadConditions(Ctl combiners, Ctl values, const std::array<std::string, 56>& stored) {
  for (int e = 0; e < 56; ++e) {
    // Copy: selecting the combiner may store into the same element.
    const std::string text = stored[e];
    // A digit other than 0, 1 or 2 leaves the combiner as it was.
    if (!text.empty() && text[0] >= '0' && text[0] <= '2') {
      SelectEntry({combiners, e}, text[0] - '0');
    }
    SetText({values, e}, text.size() > 1 ? text.substr(1) : "");
  }
}

void FrmMain::SelectStoredTargets(int p) {
  for (int s = 0; s < 7; ++s) {
    const float target = Val(store.ProfTarget[p][s]) + 1.0f;
    const auto& entries = c_.Cmb4SN[s].entries;
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
      if (Val(entries[i]) == target) {
        SelectEntry({Ctl::Cmb4SN, s}, i);
        break;
      }
    }
  }
}

}  // namespace qlx
