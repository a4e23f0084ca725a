#include "shell/FrmMain.h"

namespace qlx {

// The consistency rules of the editor are not in place yet: until they are, "OK" stays
// disabled, so no profile that has not been checked can reach the charger.
void FrmMain::CheckProfile() {
  SetEnabled({Ctl::CmdOK}, false);
}

}  // namespace qlx
