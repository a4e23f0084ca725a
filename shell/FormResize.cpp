#include "platform/Dialogs.h"
#include "platform/SerialLink.h"
#include "shell/FrmMain.h"

namespace qlx {

void FrmMain::Form_Resize(int outerWidthTwips, int outerHeightTwips) {
  // With the tab at left 120 and top 540, an outer size of 14195 by 9075 gives 13695 by 7815.
  const int width = outerWidthTwips - 2 * tab1_.left - 260;
  const int height = outerHeightTwips - tab1_.top - 720;
  // A very small window would give a negative size: that step is skipped.
  if (width > 0 && height > 0 && (width != tab1_.width || height != tab1_.height)) {
    tab1_.width = width;
    tab1_.height = height;
    form_.notify({Ctl::Tab1}, Prop::Geometry);
  }
  // Runs even when the tab size stayed the same.
  if (form_.controls().Tab1.index == 1) getData_.LayoutChart();
  getData_.placePrintButton();
}

void FrmMain::Tab1_Click() {
  if (form_.controls().Tab1.index == 1) getData_.LayoutChart();
}

bool FrmMain::queryUnload() {
  if (profile_.writing()) {
    // The window stays open either way: its message after the write is the only word of what
    // the charger took, and the way back to the copy.
    if (dialogs_.ask("The profile is being written. Stop after the page on the wire? The "
                     "window then says which pages the charger acknowledged and offers to "
                     "write the copy back.")) {
      profile_.stopWrite();
    }
    return false;
  }
  if (!getData_.downloading()) return true;
  if (!dialogs_.ask("A log download is running. Stop it and close the window? The records "
                    "received so far are not saved.")) {
    return false;
  }
  getData_.stopDownload();
  return true;
}

void FrmMain::Form_Unload() {
  if (serial_.isOpen()) serial_.close();
}

}  // namespace qlx
