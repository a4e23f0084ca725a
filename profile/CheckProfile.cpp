#include "profile/ProfileEditor.h"

namespace qlx {

namespace {

constexpr int kNone = 0;

}  // namespace

ProfileFindings ProfileEditor::findings() const {
  return findProfileConflicts(c_,
                              {q_.VoltMargin, q_.CondVoltMin, q_.CondVoltMax, charger_.RatedCurrent,
                               !charger_.ModelCode.empty(), charger_.profilesIncomplete, naming_});
}

// Runs after every change of a checked field or list, hundreds of times while a profile is
// loaded: it only compares values and sets colours (the setters do nothing when a colour is
// unchanged). It keeps no state between runs. Resetting a combiner runs the combiner handling
// and with it a complete inner run; the outer run goes on with its own verdict and sets "OK"
// last.
void ProfileEditor::CheckProfile() {
  const ProfileFindings findings = this->findings();
  for (const int e : findings.combinerResets) form_.selectEntry({Ctl::Cmb3Type, e}, kNone);
  // The red marks are the findings and the values the charger held otherwise after a write; a
  // control checked and found right gets its normal colour.
  for (const Checked& checked : findings.checked) {
    const bool wrong = findings.marks(checked) ||
                       (checked.rule != ProfileRule::StageCount && heldOtherwise(checked.field));
    switch (checked.rule) {
      case ProfileRule::StageCount:
        form_.setBack(checked.field, wrong ? Colour::Red : Colour::WindowBackground);
        break;
      case ProfileRule::MixedCombiners:
      case ProfileRule::TimeSum:
        form_.setFore(checked.field, wrong ? Colour::Red : Colour::Black);
        break;
      default:
        form_.setFore(checked.field, wrong ? Colour::Red : Colour::ButtonText);
        break;
    }
  }
  for (const HeldMark& mark : heldMarks_) form_.setFore(mark.id, Colour::Red);
  // A write of all pages keeps "OK" disabled until it ends, whatever is edited meanwhile.
  form_.setEnabled({Ctl::CmdOK}, findings.consistent() && !writer_.writing());
}

}  // namespace qlx
