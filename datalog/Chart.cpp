#include "shell/FrmMain.h"

namespace qlx {

// The chart of the log is drawn here once its surface exists; until then laying out the
// Get Data page only counts, and drawing does nothing.
void FrmMain::LayoutChart() { ++chartLayouts_; }

void FrmMain::DrawChart() {}

}  // namespace qlx
