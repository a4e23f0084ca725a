#include <cmath>

#include "link/NumberText.h"
#include "link/Val.h"
#include "platform/Dialogs.h"
#include "profile/ProfileEditor.h"

namespace qlx {

void ProfileEditor::CmbPN_Click() {
  const int p = profileIndex();
  if (p < 0) return;
  // The marks of a read-back belong to the profile that was shown.
  clearHeldMarks();
  form_.setText({Ctl::Image1}, std::to_string(p + 1));

  // A known charger fixes the nominal voltage; otherwise the profile's own one is shown.
  if (charger_.ModelCode.empty()) {
    selectNominal(Val(store_.ProfGeneral[p][0]));
  }

  // The settings in the order of the reply; the protection voltage always follows the nominal
  // voltage and is not loaded.
  for (const ProfileGroup group : {ProfileGroup::General, ProfileGroup::Protection}) {
    for (const ProfileField* f : groupFields(group)) {
      if (f->id.ctl == Ctl::Cmb0NV || f->limit == FieldLimit::ProtectionVoltage) continue;
      form_.setText(f->id, storeText(store_, p, *f));
    }
  }

  q_.Loading = true;
  const float stages = Val(store_.ProfStages[p][0]);
  const int entries = static_cast<int>(c_.Cmb2Total.entries.size());
  form_.selectEntry({Ctl::Cmb2Total}, stages <= static_cast<float>(entries)
                                          ? static_cast<int>(std::nearbyint(stages)) - 1
                                          : entries - 1);

  const int shownStages = static_cast<int>(Val(c_.Cmb2Total.text()));
  for (int i = 0; i < 14; ++i) {
    form_.setText({Ctl::Txt2, i}, i < 2 * shownStages ? store_.ProfStages[p][i + 1] : "");
  }
  loadConditions(Ctl::Cmb3Type, Ctl::Txt3, store_.ProfNext[p]);
  selectStoredTargets(p);
  loadConditions(Ctl::Cmb4Type, Ctl::Txt4, store_.ProfAny[p]);
  q_.Loading = false;
  tellNotEncodable();
}

void ProfileEditor::tellNotEncodable() {
  const std::vector<Finding> found = findings().notEncodable();
  if (found.empty()) return;
  std::string text = profileName() + " holds values that cannot be written back:";
  for (const Finding& j : found) text += "\n" + j.text;
  dialogs_.message(text + "\n\"OK\" stays disabled until they are corrected.");
}

void ProfileEditor::loadConditions(Ctl combiners, Ctl values,
                                   const std::array<std::string, 56>& stored) {
  for (int e = 0; e < 56; ++e) {
    // Copy: selecting the combiner may store into the same element.
    const std::string text = stored[e];
    // A digit other than 0, 1 or 2 leaves the combiner as it was.
    if (!text.empty() && text[0] >= '0' && text[0] <= '2') {
      form_.selectEntry({combiners, e}, text[0] - '0');
    }
    form_.setText({values, e}, text.size() > 1 ? text.substr(1) : "");
  }
}

void ProfileEditor::selectStoredTargets(int p) {
  for (int s = 0; s < 7; ++s) {
    const float target = Val(store_.ProfTarget[p][s]) + 1.0f;
    const auto& entries = c_.Cmb4SN[s].entries;
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
      if (Val(entries[i]) == target) {
        form_.selectEntry({Ctl::Cmb4SN, s}, i);
        break;
      }
    }
  }
}

}  // namespace qlx
