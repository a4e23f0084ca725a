/*
 * Keeps the boxes of the chart page's controls and fits them to the tab's size. Heights and widths
 * flow from FG1 to PBL, PB and finally PP, so the order of the steps matters, and the chart is
 * drawn last, at the new size.
 */
#include <utility>

#include "datalog/GetDataPage.h"

namespace qlx {

// Null for a control without a box here, which chartBox turns into a default one.
const Twips* GetDataPage::boxOf(Ctl ctl) const {
  using Box = Twips ChartBoxes::*;
  static constexpr std::pair<Ctl, Box> kBoxes[] = {
      {Ctl::FG1, &ChartBoxes::FG1}, {Ctl::LabTime, &ChartBoxes::LabTime},
      {Ctl::PBL, &ChartBoxes::PBL}, {Ctl::PB, &ChartBoxes::PB},
      {Ctl::PP, &ChartBoxes::PP},
  };
  for (const auto& [id, box] : kBoxes) {
    if (id == ctl) return &(chartBoxes_.*box);
  }
  return nullptr;
}

Twips GetDataPage::chartBox(Ctl ctl) const {
  const Twips* box = boxOf(ctl);
  return box != nullptr ? *box : Twips{};
}

// Each step stands by itself: one that would give a negative size keeps the box as it is,
// and the steps after it still run.
void GetDataPage::LayoutChart() {
  ++chartLayouts_;
  ChartBoxes& b = chartBoxes_;
  const auto resized = [this](Ctl ctl) { form_.notify({ctl}, Prop::Geometry); };

  // With a tab height of 6000, FG1.top 600 and PBL.height 500, FG1 becomes 4000 high, LabTime
  // lands at 4660 and PBL at 5000.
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
