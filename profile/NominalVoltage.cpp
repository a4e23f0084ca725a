#include <cmath>

#include "shell/FrmMain.h"

namespace qlx {

void FrmMain::Cmb0NV_Click() {
  const int i = c_.Cmb0NV.index;
  static const char* const kProtection[] = {"0", "18", "36", "72"};
  SetText({Ctl::Txt1, 1}, kProtection[i + 1]);
  // m is the nominal voltage divided by 6: 2, 4 or 8, and 1 when nothing is selected.
  const float m = std::pow(2.0f, static_cast<float>(i + 1));
  VoltMargin = m / 10.0f;
  CondVoltMin = 6.0f * m - VoltMargin;
  CondVoltMax = 8.0f * m - VoltMargin;
  CheckProfile();
}

}  // namespace qlx
