#include <algorithm>

#include "link/NumberText.h"
#include "link/Val.h"
#include "profile/FieldLimits.h"
#include "profile/ProfileEditor.h"

namespace qlx {

// The same limits as the corrections on leaving a field (FieldEntry.cpp) and the check, said
// in words for a script that prepares values.
std::string ProfileEditor::limitsText(CtlId id) const {
  const bool nominal = c_.Cmb0NV.index >= 0;
  const std::string noNominal = "0 (no nominal voltage is selected)";
  const int c = id.index % 8;
  const int k = id.index / 8;
  switch (id.ctl) {
    case Ctl::Cmb0NV:
      return c_.Cmb0NV.enabled ? "12V, 24V or 48V"
                               : c_.Cmb0NV.text() + ", fixed by the charger's model";
    case Ctl::Cmb2Total:
      return "1 to 4";
    case Ctl::Cmb3Type:
    case Ctl::Cmb4Type:
      return c == 0 || c == 4 || c == 5 || id.ctl == Ctl::Cmb4Type
                 ? "none, and or or"
                 : "none (a transition moves on only by voltage, current or time)";
    case Ctl::Cmb4SN:
      return "another active stage; the write sends none";
    case Ctl::Txt1:
      if (id.index == 4) return "4 to 24, whole hours";
      if (id.index == 1) return "follows the nominal voltage";
      return id.index == 0 ? "not held; sent in kelvin" : "not held; kept, never sent";
    case Ctl::Txt2: {
      if (!nominal) return noNominal;
      if (id.index % 2 == 1) {
        return "2 to " + std::to_string(charger_.RatedCurrent) + ", one decimal";
      }
      const float volts = Val(c_.Cmb0NV.text());
      const float ceiling = std::min(Val(c_.Txt1[1].text) - q_.VoltMargin, 8.0f * volts / 6.0f);
      return floorText(volts) + " to " + ceilingText(ceiling) + ", one decimal";
    }
    case Ctl::Txt3:
      if (c == 0) {
        if (!nominal) return noNominal;
        return floorText(q_.CondVoltMin) + " to " + ceilingText(q_.CondVoltMax) +
               ", and at most stage " + std::to_string(k + 1) + "'s voltage less " +
               numberText(q_.VoltMargin) + "; one decimal";
      }
      if (c == 4) {
        if (!nominal) return noNominal;
        return "1 to stage " + std::to_string(k + 1) + "'s current less 1, one decimal";
      }
      if (c == 5) {
        return "0 to 1440 whole minutes; the times of all stages together at most 60 x Txt1(4)";
      }
      return "not held; only \"none\" is written";
    case Ctl::Txt4:
      return "not held; the write sends these conditions cleared";
    default:
      return "not held";
  }
}

}  // namespace qlx
