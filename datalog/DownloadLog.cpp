#include "datalog/GetDataPage.h"
#include "datalog/LogBlocks.h"
#include "link/Delay.h"
#include "link/Frame.h"
#include "link/FutComm.h"
#include "link/Requests.h"
#include "platform/Calendar.h"

namespace qlx {

void GetDataPage::DownloadLog() {
  form_.resetLog();
  form_.setText({Ctl::LabDownDisp}, "");

  const std::string status = link_.FutComm(kLogStatusRequest);
  LogStatus log;
  if (status.empty()) {
    // Only the older generation leaves the status request unanswered.
    FutCommLog_Old_Ver();
  } else {
    log = decodeLogStatus(status);
  }
  form_.setVisible({Ctl::LabDownDisp}, true);
  const bool complete = readBlocks(log.count, log.wrapped);
  endDownload();
  // A download cut short keeps its progress label up, so the user sees that it stopped and
  // where.
  if (!complete) form_.setVisible({Ctl::LabDownDisp}, true);
}

bool GetDataPage::readBlocks(int count, bool wrapped) {
  const int total = wrapped ? kLogPlaces : count;
  int records = 0;
  for (const LogBlock& block : logBlockPlan(count, wrapped)) {
    const auto found = blockRecords(link_.FutComm(logBlockRequest(block.first, block.last)));
    // A reply too short for its own framing means the line or the charger has failed; asking
    // for the remaining blocks would only repeat it. The rows so far are kept, and the end
    // step makes the rest of the page agree with them.
    if (!found) {
      form_.setText({Ctl::LabDownDisp}, progressText(records, total));
      return false;
    }
    for (const auto& record : *found) {
      ++records;
      form_.addLogRow(logRecordRow(records, record));
      if (total > 0) form_.setText({Ctl::LabDownDisp}, progressText(records, total));
    }
  }
  return true;
}

void GetDataPage::endDownload() {
  const CalendarTime now = devices_.calendar.now();
  form_.setText({Ctl::LabTime},
                downloadTimeLabel(devices_.calendar.shortDate(now), now.hour, now.minute));
  form_.setVisible({Ctl::LabDownDisp}, false);
  showLog();
}

void GetDataPage::showLog() {
  const int rows = c_.FG1.rowCount();
  form_.setEnabled({Ctl::CmdGetSave}, rows >= 2);
  const bool charted = rows >= 3;
  if (charted) ComputeAmpHours();
  // Drawn also with fewer than two records, so that no chart of an earlier log stays up
  // beside a table that no longer holds it.
  DrawChart();
  form_.setText({Ctl::TxtRow, 0}, charted ? c_.FG1.row(1)[0] : std::string{});
  form_.setText({Ctl::TxtRow, 1}, charted ? c_.FG1.row(rows - 1)[0] : std::string{});
  form_.setVisible({Ctl::CmdPrint}, charted);
}

}  // namespace qlx
