#include <cmath>

#include "profile/ProfileEditor.h"

namespace qlx {

void ProfileEditor::selectNominal(float volts) {
  const float kEntries[] = {12.0f, 24.0f, 48.0f};
  for (int i = 0; i < 3; ++i) {
    if (volts == kEntries[i]) form_.selectEntry({Ctl::Cmb0NV}, i);
  }
}

void ProfileEditor::Cmb0NV_Click() {
  const int i = c_.Cmb0NV.index;
  static const char* const kProtection[] = {"0", "18", "36", "72"};
  form_.setText({Ctl::Txt1, 1}, kProtection[i + 1]);
  // m is the nominal voltage divided by 6: 2, 4 or 8, and 1 when nothing is selected.
  const float m = std::pow(2.0f, static_cast<float>(i + 1));
  q_.VoltMargin = m / 10.0f;
  q_.CondVoltMin = 6.0f * m - q_.VoltMargin;
  q_.CondVoltMax = 8.0f * m - q_.VoltMargin;
  CheckProfile();
}

}  // namespace qlx
