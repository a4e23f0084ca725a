#include "datalog/ChartModel.h"
#include "datalog/ChartPainter.h"
#include "datalog/GetDataPage.h"
#include "platform/Dialogs.h"
#include "platform/Surface.h"

namespace qlx {

namespace {

/// The Print button's left edge lies this far from the chart surface's right edge.
constexpr double kPrintButtonInsetMm = 20.0;

/// The chart surface of a window that has none: as large as PP, and drawing nowhere.
class NoSurface : public Surface {
 public:
  explicit NoSurface(SizeMm size) : size_(size) {}
  void clear() override {}
  SizeMm innerSize() const override { return size_; }
  void setPenColour(Rgb) override {}
  void setLineWidth(int) override {}
  void setLineStyle(LineStyle) override {}
  void setBold(bool) override {}
  // The position is still tracked, so code that asks where the pen is gets the last point.
  void moveTo(PointMm at) override { at_ = at; }
  PointMm position() const override { return at_; }
  void lineTo(PointMm to) override { at_ = to; }
  void lineTo(PointMm to, Rgb) override { at_ = to; }
  void rectangle(PointMm, PointMm) override {}
  void rectangle(PointMm, PointMm, Rgb) override {}
  void text(std::string_view) override {}
  double textWidthMm(std::string_view) const override { return 0.0; }
  double textHeightMm(std::string_view) const override { return 0.0; }

 private:
  SizeMm size_;
  PointMm at_;
};

}  // namespace

void GetDataPage::DrawChart() {
  // Must be declared before the reference below, which may refer to it until the end of the
  // method.
  NoSurface nowhere({chartBoxes_.PP.width / kTwipsPerMm, chartBoxes_.PP.height / kTwipsPerMm});
  Surface& surface = devices_.chartSurface != nullptr ? *devices_.chartSurface : nowhere;
  surface.clear();
  // Row 0 is the header, so two rows mean one record, too few for a curve. The surface is already
  // cleared, so no old chart remains.
  if (c_.FG1.rowCount() <= 2) return;
  dialogs_.setBusy(true);
  paintChart(surface, readChartData(c_.FG1, ampHours_, c_.LabTime.caption, c_.TxtGetDesc.text),
             ChartParams::screen());
  cmdPrintLeftMm_ = surface.innerSize().width - kPrintButtonInsetMm;
  form_.notify({Ctl::CmdPrint}, Prop::Geometry);
  dialogs_.setBusy(false);
}

// Works from PP's box instead of the surface, so it needs no drawing.
void GetDataPage::placePrintButton() {
  cmdPrintLeftMm_ = chartBoxes_.PP.width / kTwipsPerMm - kPrintButtonInsetMm;
  form_.notify({Ctl::CmdPrint}, Prop::Geometry);
}

}  // namespace qlx
