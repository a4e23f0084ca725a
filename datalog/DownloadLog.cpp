#include "datalog/LogBlocks.h"
#include "link/Frame.h"
#include "link/Requests.h"
#include "platform/Calendar.h"
#include "shell/FrmMain.h"

namespace qlx {

void FrmMain::DownloadLog() {
  c_.FG1.ResetToHeader();
  notify({Ctl::FG1}, Prop::Entries);
  SetText({Ctl::LabDownDisp}, "");

  const std::string status = FutComm(kLogStatusRequest);
  LogStatus log;
  if (status.empty()) {
    // Only the older generation leaves the status request unanswered.
    FutCommLog_Old_Ver();
  } else {
    log = DecodeLogStatus(status);
  }
  SetVisible({Ctl::LabDownDisp}, true);
  const bool complete = ReadBlocks(log.count, log.wrapped);
  EndDownload();
  // A download cut short keeps its progress label up, so the user sees that it stopped and
  // where.
  if (!complete) SetVisible({Ctl::LabDownDisp}, true);
}

bool FrmMain::ReadBlocks(int count, bool wrapped) {
  const int total = wrapped ? kLogPlaces : count;
  int records = 0;
  for (const LogBlock& block : LogBlockPlan(count, wrapped)) {
    const auto found = BlockRecords(FutComm(LogBlockRequest(block.first, block.last)));
    // A reply too short for its own framing means the line or the charger has failed; asking
    // for the remaining blocks would only repeat it. The rows so far are kept, and the end
    // step makes the rest of the page agree with them.
    if (!found) {
      SetText({Ctl::LabDownDisp}, ProgressText(records, total));
      return false;
    }
    for (const auto& record : *found) {
      ++records;
      c_.FG1.AddRow(LogRecordRow(records, record));
      notify({Ctl::FG1}, Prop::Entries);
      if (total > 0) SetText({Ctl::LabDownDisp}, ProgressText(records, total));
    }
  }
  return true;
}

void FrmMain::EndDownload() {
  const CalendarTime now = calendar().now();
  SetText({Ctl::LabTime}, DownloadTimeLabel(calendar().shortDate(now), now.hour, now.minute));
  SetVisible({Ctl::LabDownDisp}, false);
  const int rows = c_.FG1.rowCount();
  SetEnabled({Ctl::CmdGetSave}, rows >= 2);
  if (rows >= 3) {
    ComputeAmpHours();
    DrawChart();
    SetText({Ctl::TxtRow, 0}, c_.FG1.row(1)[0]);
    SetText({Ctl::TxtRow, 1}, c_.FG1.row(rows - 1)[0]);
    SetVisible({Ctl::CmdPrint}, true);
  } else {
    // Drawn also with fewer than two records, so that no chart of an earlier log stays up
    // beside a table that no longer holds it.
    DrawChart();
    SetText({Ctl::TxtRow, 0}, "");
    SetText({Ctl::TxtRow, 1}, "");
    SetVisible({Ctl::CmdPrint}, false);
  }
}

}  // namespace qlx
