#include "form/ControlTable.h"
#include "profile/ProfileEditor.h"

namespace qlx {

// Every change of a field's text, typed or set by the program, keeps the store of the shown
// profile in step; while a profile is being loaded the store already holds the texts.

void ProfileEditor::storeFieldText(CtlId id) {
  const int p = profileIndex();
  const ProfileField* field = profileField(id);
  if (!q_.Loading && p >= 0 && field != nullptr) {
    storeText(store_, p, *field) = findTextField(c_, id)->text;
  }
}

void ProfileEditor::Txt0_Change(int i) {
  unmarkHeld({Ctl::Txt0, i});
  storeFieldText({Ctl::Txt0, i});
}

void ProfileEditor::Txt1_Change(int i) {
  unmarkHeld({Ctl::Txt1, i});
  storeFieldText({Ctl::Txt1, i});
  CheckProfile();
}

void ProfileEditor::Txt2_Change(int i) {
  unmarkHeld({Ctl::Txt2, i});
  storeFieldText({Ctl::Txt2, i});
  CheckProfile();
}

void ProfileEditor::Txt3_Change(int i) {
  unmarkHeld({Ctl::Txt3, i});
  const int p = profileIndex();
  if (!q_.Loading && p >= 0) {
    store_.ProfNext[p][i] = std::to_string(c_.Cmb3Type[i].index) + c_.Txt3[i].text;
  }
  CheckProfile();
}

void ProfileEditor::Txt4_Change(int i) {
  unmarkHeld({Ctl::Txt4, i});
  const int p = profileIndex();
  if (!q_.Loading && p >= 0) {
    store_.ProfAny[p][i] = std::to_string(c_.Cmb4Type[i].index) + c_.Txt4[i].text;
  }
}

}  // namespace qlx
