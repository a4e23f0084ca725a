#include <algorithm>

#include "form/ControlTable.h"
#include "profile/ProfileEditor.h"

namespace qlx {

namespace {

/// Profile p of `from` into `to`; the other profile of `to` stays as it is.
void takeProfile(const ProfileStore& from, ProfileStore& to, int p) {
  // Every element of the store is the place of a row.
  for (const ProfileField& f : profileFields()) storeText(to, p, f) = storeText(from, p, f);
}

Colour foreOf(const Controls& c, CtlId id) {
  if (const TextField* field = findTextField(c, id)) return field->fore;
  if (const ListBox* list = findListBox(c, id)) return list->fore;
  return Colour::ButtonText;
}

}  // namespace

void ProfileEditor::showHeld(const ProfileStore& held, const std::vector<CtlId>& differing) {
  const int p = profileIndex();
  if (p < 0) return;
  // Only the profile written: the other one keeps the edits not yet written.
  takeProfile(held, store_, p);
  // As a profile read puts it into the fields; that drops the marks of an earlier write.
  CmbPN_Click();
  Cmb0NV_Click();
  for (const CtlId id : differing) {
    if (!heldOtherwise(id)) heldMarks_.push_back({id, foreOf(c_, id)});
  }
  CheckProfile();
}

bool ProfileEditor::heldOtherwise(CtlId id) const {
  return std::any_of(heldMarks_.begin(), heldMarks_.end(),
                     [id](const HeldMark& mark) { return mark.id == id; });
}

void ProfileEditor::unmarkHeld(CtlId id) {
  if (heldMarks_.empty()) return;
  const auto at = std::find_if(heldMarks_.begin(), heldMarks_.end(),
                               [id](const HeldMark& mark) { return mark.id == id; });
  if (at == heldMarks_.end()) return;
  const Colour before = at->before;
  heldMarks_.erase(at);
  // The check, where it judges the control, gives it its colour again after this.
  form_.setFore(id, before);
}

void ProfileEditor::clearHeldMarks() {
  while (!heldMarks_.empty()) unmarkHeld(heldMarks_.back().id);
}

}  // namespace qlx
