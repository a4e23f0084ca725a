#include "datalog/ChartModel.h"
#include "datalog/ChartPainter.h"
#include "datalog/GetDataPage.h"
#include "platform/Dialogs.h"
#include "platform/Printer.h"

namespace qlx {

namespace {

constexpr const char* kNoPrinter = "No printer is available.";

}  // namespace

void GetDataPage::CmdPrint_Click() {
  if (devices_.printer == nullptr) {
    if (c_.FG1.rowCount() > 2) dialogs_.warning(kNoPrinter);
    return;
  }
  printOn(*devices_.printer, PrintTarget::Printer);
}

// A print that fails says why, and one that works says where the page went: without that the
// user would wait at the wrong printer, or for a page that never comes.
void GetDataPage::printOn(Printer& printer, PrintTarget target) {
  if (c_.FG1.rowCount() <= 2) return;
  if (const PrintStatus begun = printer.begin(); !begun.ok) {
    dialogs_.warning(begun.message.empty() ? kNoPrinter : begun.message);
    return;
  }
  paintChart(printer.page(),
             readChartData(c_.FG1, ampHours_, c_.LabTime.caption, c_.TxtGetDesc.text),
             ChartParams::page());
  if (const PrintStatus ended = printer.end(); !ended.ok) {
    dialogs_.warning(ended.message);
    return;
  }
  const std::string where = printer.destination();
  if (where.empty()) return;
  dialogs_.note(target == PrintTarget::Printer ? "Printed on " + where : "Saved as " + where);
}

}  // namespace qlx
