#include "shell/FrmMain.h"

namespace qlx {

Twips FrmMain::chartBox(Ctl ctl) const {
  switch (ctl) {
    case Ctl::FG1:
      return chartBoxes_.FG1;
    case Ctl::LabTime:
      return chartBoxes_.LabTime;
    case Ctl::PBL:
      return chartBoxes_.PBL;
    case Ctl::PB:
      return chartBoxes_.PB;
    case Ctl::PP:
      return chartBoxes_.PP;
    default:
      return {};
  }
}

// Each step stands by itself: one that would give a negative size keeps the box as it is,
// and the steps after it still run.
void FrmMain::LayoutChart() {
  ++chartLayouts_;
  ChartBoxes& b = chartBoxes_;
  const auto resized = [this](Ctl ctl) { notify({ctl}, Prop::Geometry); };

  if (const int height = tab1_.height - b.FG1.top - b.PBL.height - 900; height >= 0) {
    b.FG1.height = height;
    resized(Ctl::FG1);
  }
  b.LabTime.top = b.FG1.top + b.FG1.height + 60;
  resized(Ctl::LabTime);
  if (const int width = b.FG1.width - 15; width >= 0) {
    b.PBL = {b.FG1.left, b.FG1.top + b.FG1.height + 400, width, b.PBL.height};
    resized(Ctl::PBL);
  }
  if (const int width = tab1_.width - b.PB.left - 300; width >= 0) {
    b.PB.width = width;
    b.PB.height = b.FG1.height + b.PBL.height + 400;
    resized(Ctl::PB);
  }
  if (const int width = b.PB.width - 300, height = b.PB.height - 300; width >= 0 && height >= 0) {
    b.PP.width = width;
    b.PP.height = height;
    resized(Ctl::PP);
  }
  DrawChart();
}

}  // namespace qlx
