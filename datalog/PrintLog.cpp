#include "datalog/ChartModel.h"
#include "datalog/ChartPainter.h"
#include "datalog/GetDataPage.h"
#include "platform/Dialogs.h"
#include "platform/Printer.h"

namespace qlx {

namespace {

constexpr const char* kNoPrinter = "No printer is available.";

}  // namespace

// A print that fails says why: without that the user would wait for a page that never comes.
void GetDataPage::CmdPrint_Click() {
  if (c_.FG1.rowCount() <= 2) return;
  if (devices_.printer == nullptr) {
    dialogs_.message(kNoPrinter);
    return;
  }
  if (const PrintStatus begun = devices_.printer->begin(); !begun.ok) {
    dialogs_.message(begun.message.empty() ? kNoPrinter : begun.message);
    return;
  }
  paintChart(devices_.printer->page(),
             readChartData(c_.FG1, ampHours_, c_.LabTime.caption, c_.TxtGetDesc.text),
             ChartParams::page());
  if (const PrintStatus ended = devices_.printer->end(); !ended.ok) dialogs_.message(ended.message);
}

}  // namespace qlx
