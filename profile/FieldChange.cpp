#include "profile/ProfileEditor.h"

namespace qlx {

// Every change of a field's text, typed or set by the program, keeps the store of the shown
// profile in step; while a profile is being loaded the store already holds the texts.

void ProfileEditor::Txt0_Change(int i) {
  const int p = profileIndex();
  if (!q_.Loading && p >= 0 && i >= 1 && i <= 5) store_.ProfGeneral[p][i] = c_.Txt0[i].text;
}

void ProfileEditor::Txt1_Change(int i) {
  const int p = profileIndex();
  if (!q_.Loading && p >= 0) store_.ProfProtect[p][i] = c_.Txt1[i].text;
  CheckProfile();
}

void ProfileEditor::Txt2_Change(int i) {
  const int p = profileIndex();
  if (!q_.Loading && p >= 0) store_.ProfStages[p][i + 1] = c_.Txt2[i].text;
  CheckProfile();
}

void ProfileEditor::Txt3_Change(int i) {
  const int p = profileIndex();
  if (!q_.Loading && p >= 0) {
    store_.ProfNext[p][i] = std::to_string(c_.Cmb3Type[i].index) + c_.Txt3[i].text;
  }
  CheckProfile();
}

void ProfileEditor::Txt4_Change(int i) {
  const int p = profileIndex();
  if (!q_.Loading && p >= 0) {
    store_.ProfAny[p][i] = std::to_string(c_.Cmb4Type[i].index) + c_.Txt4[i].text;
  }
}

}  // namespace qlx
