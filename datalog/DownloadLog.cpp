#include <algorithm>
#include <optional>

#include "datalog/GetDataPage.h"
#include "datalog/LogBlocks.h"
#include "datalog/TimeOfDay.h"
#include "link/Delay.h"
#include "link/Frame.h"
#include "link/FutComm.h"
#include "link/Requests.h"
#include "platform/Calendar.h"

namespace qlx {

namespace {

constexpr int kBlockAttempts = 2;

}  // namespace

void GetDataPage::DownloadLog() {
  missedPlaces_ = 0;
  receivedRecords_.clear();
  form_.resetLog();
  form_.setText({Ctl::LabDownDisp}, "");

  const std::string status = link_.FutComm(kLogStatusRequest);
  LogStatus log;
  const bool older = status.empty();
  if (older) {
    // Only the older generation leaves the status request unanswered.
    FutCommLog_Old_Ver();
  } else {
    log = decodeLogStatus(status);
  }
  form_.setVisible({Ctl::LabDownDisp}, true);
  const bool complete = readLog(log);
  endDownload();
  archiveDownload(log, older);
  // A download cut short keeps its progress label up, so the user sees that it stopped and
  // how many records came.
  if (!complete || missedPlaces_ > 0) form_.setVisible({Ctl::LabDownDisp}, true);
}

std::optional<std::vector<std::string>> GetDataPage::askBlock(const LogBlock& block) {
  std::optional<std::vector<std::string>> found;
  for (int attempt = 0; attempt < kBlockAttempts && !(found && !found->empty()); ++attempt) {
    found = blockRecords(link_.FutComm(logBlockRequest(block.first, block.last)));
  }
  return found;
}

bool GetDataPage::readBlocks(const std::vector<LogBlock>& plan, int rowsBefore) {
  const int total = plannedRecords(plan);
  int records = 0;
  for (const LogBlock& block : plan) {
    if (stopRequested_) {
      missedPlaces_ = total - records;
      form_.setText({Ctl::LabDownDisp}, cutShortText(rowsBefore + records, rowsBefore + total));
      return false;
    }
    const int asked = block.last - block.first + 1;
    // A block that goes unanswered or cannot be used is asked once more.
    const std::optional<std::vector<std::string>> found = askBlock(block);
    // A block holds no more records than it was asked for: what follows belongs to no record.
    const int usable = found ? std::min(static_cast<int>(found->size()), asked) : 0;
    for (int k = 0; k < usable; ++k) {
      ++records;
      const std::string& record = (*found)[static_cast<std::size_t>(k)];
      receivedRecords_.push_back(record);
      form_.addLogRow(logRecordRow(rowsBefore + records, record));
      if (total > 0) {
        form_.setText({Ctl::LabDownDisp}, progressText(rowsBefore + records, rowsBefore + total));
      }
    }
    // Records carry no time of their own: skipping a place would shift every earlier record
    // by ten minutes, so the download ends at the first place it could not read. The rows so
    // far are kept, and the end step makes the rest of the page agree with them.
    if (usable < asked) {
      missedPlaces_ = total - records;
      form_.setText({Ctl::LabDownDisp}, cutShortText(rowsBefore + records, rowsBefore + total));
      return false;
    }
  }
  return true;
}

void GetDataPage::endDownload() {
  // The last row kept lies ten minutes before the next place, for every place not read.
  const CalendarTime now = minutesBefore(devices_.calendar.now(), 10 * missedPlaces_);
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
  // The range covers every record, also a single one, so that Save writes what the table shows.
  const bool any = rows >= 2;
  form_.setText({Ctl::TxtRow, 0}, any ? c_.FG1.row(1)[0] : std::string{});
  form_.setText({Ctl::TxtRow, 1}, any ? c_.FG1.row(rows - 1)[0] : std::string{});
  form_.setVisible({Ctl::CmdPrint}, charted);
}

}  // namespace qlx
