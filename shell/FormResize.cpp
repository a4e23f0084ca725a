#include "platform/SerialLink.h"
#include "shell/FrmMain.h"

namespace qlx {

namespace {

constexpr double kTwipsPerMm = 1440.0 / 25.4;

}  // namespace

void FrmMain::Form_Resize(int outerWidthTwips, int outerHeightTwips) {
  const int width = outerWidthTwips - 2 * tab1_.left - 260;
  const int height = outerHeightTwips - tab1_.top - 720;
  // A very small window would give a negative size: that step is skipped.
  if (width > 0 && height > 0 && (width != tab1_.width || height != tab1_.height)) {
    tab1_.width = width;
    tab1_.height = height;
    notify({Ctl::Tab1}, Prop::Geometry);
  }
  if (c_.Tab1.index == 1) LayoutChart();
  // The Print button keeps 20 mm from the chart surface's right edge, as laid out.
  cmdPrintLeftMm_ = chartBox(Ctl::PP).width / kTwipsPerMm - 20.0;
  notify({Ctl::CmdPrint}, Prop::Geometry);
}

void FrmMain::Tab1_Click() {
  if (c_.Tab1.index == 1) LayoutChart();
}

void FrmMain::Form_Unload() {
  if (serial_.isOpen()) serial_.close();
}

}  // namespace qlx
