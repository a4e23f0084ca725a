/*
 * Keeps the nominal-voltage list and the limits that follow from its entry in step.
 */
#include "link/NumberText.h"
#include "profile/ProfileEditor.h"

namespace qlx {

void ProfileEditor::selectNominal(float volts) {
  for (int i = 0; i < kNominalEntries; ++i) {
    // The match is exact: 24 selects its entry, while 24.5 leaves the list as it was.
    if (static_cast<double>(volts) == nominalVolts(i)) form_.selectEntry({Ctl::Cmb0NV}, i);
  }
}

void ProfileEditor::takeNominal(std::optional<int> entry, bool fixed) {
  // No entry leaves the selection alone, whereas -1 clears it.
  if (entry) form_.selectEntry({Ctl::Cmb0NV}, *entry);
  form_.setEnabled({Ctl::Cmb0NV}, !fixed);
}

void ProfileEditor::Cmb0NV_Click() {
  unmarkHeld({Ctl::Cmb0NV});
  const int i = c_.Cmb0NV.index;
  form_.setText({Ctl::Txt1, 1}, numberText(protectionVolts(i)));
  // Single-precision quantities, as the window keeps them.
  q_.VoltMargin = static_cast<float>(voltMargin(i));
  q_.CondVoltMin = static_cast<float>(conditionVoltsFloor(i));
  q_.CondVoltMax = static_cast<float>(conditionVoltsCeiling(i));
  // Setting Txt1(1) can already have run a check against the previous limits; this one uses the
  // new ones.
  CheckProfile();
}

}  // namespace qlx
