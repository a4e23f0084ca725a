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
  downloadProblem_.clear();
  receivedRecords_.clear();
  form_.resetLog();
  form_.setText({Ctl::LabDownDisp}, "");
  // The previous log's chart and time stamp go as the download starts, so they are never
  // read as the new one's.
  form_.setText({Ctl::LabTime}, std::string(kTimeCaption));
  form_.setVisible({Ctl::CmdPrint}, false);
  DrawChart();

  const Answer status = link_.ask(kLogStatusRequest);
  LogStatus log;
  const bool older = status.fit == ReplyFit::kNone;
  if (older) {
    // Only the older generation leaves the status request unanswered.
    FutCommLog_Old_Ver();
  } else if (status.counts()) {
    log = decodeLogStatus(status.text);
  }
  form_.setVisible({Ctl::LabDownDisp}, true);
  const bool complete = readLog(log);
  endDownload();
  archiveDownload(log, older);
  // A download cut short keeps its progress label up, so the user sees that it stopped and
  // how many records came.
  if (!complete || missedPlaces_ > 0) form_.setVisible({Ctl::LabDownDisp}, true);
}

std::optional<std::vector<std::string>> GetDataPage::askBlock(const LogBlock& block, int index,
                                                              const RecordNumbering& numbering,
                                                              std::string& problem) {
  // A block counts only as the reply of its own request, holding the places it asked for:
  // a late reply to the block before, a repeated one or one for another block would put
  // other places' values in these rows. Anything else is no answer, asked once more.
  for (int attempt = 0; attempt < kBlockAttempts; ++attempt) {
    const Answer answer = link_.ask(logBlockRequest(block.first, block.last));
    const auto cut = answer.counts() ? blockRecords(answer.text) : std::nullopt;
    if (!cut) {
      problem = answer.fit == ReplyFit::kNone       ? "the charger did not answer"
                : answer.fit == ReplyFit::kChecksum ? "the reply's checksum did not match"
                                                    : "the reply was cut or malformed";
      continue;
    }
    if (auto misplaced = misplacedRecords(*cut, block, index, numbering)) {
      problem = std::move(*misplaced);
      continue;
    }
    problem.clear();
    return cut;
  }
  return std::nullopt;
}

bool GetDataPage::readBlocks(const std::vector<LogBlock>& plan, bool wrapped, int rowsBefore,
                             std::optional<int> firstNumber) {
  const int total = plannedRecords(plan);
  RecordNumbering numbering{wrapped, firstNumber};
  int records = 0;
  // Rows and progress count over the whole ring, of which rowsBefore came from the archive.
  const auto cutShort = [&] {
    missedPlaces_ = total - records;
    form_.setText({Ctl::LabDownDisp}, cutShortText(rowsBefore + records, rowsBefore + total));
  };
  // Records carry no time of their own: skipping a place would shift every earlier record by
  // ten minutes, so the download ends at the first place it could not read. The rows so far
  // are kept, and the end step makes the rest of the page agree with them.
  const auto endAt = [&](std::size_t block, const std::string& problem) {
    downloadProblem_ = "block " + std::to_string(block + 1) + ": " + problem;
    cutShort();
    return false;
  };
  const auto keep = [&](const std::vector<std::string>& found) {
    for (const std::string& record : found) {
      ++records;
      receivedRecords_.push_back(record);
      form_.addLogRow(logRecordRow(rowsBefore + records, record));
      if (total > 0) {
        form_.setText({Ctl::LabDownDisp}, progressText(rowsBefore + records, rowsBefore + total));
      }
    }
  };
  std::size_t next = 0;
  if (wrapped && !numbering.firstNumber && !plan.empty() && !stopRequested_) {
    const FirstBlocks start = firstBlocks(plan, numbering);
    keep(start.records);
    if (start.failedBlock > 0)
      return endAt(static_cast<std::size_t>(start.failedBlock - 1), start.problem);
    next = start.blocks;
  }
  for (std::size_t b = next; b < plan.size(); ++b) {
    if (stopRequested_) {
      cutShort();
      return false;
    }
    std::string problem;
    const auto found = askBlock(plan[b], records, numbering, problem);
    if (!found) return endAt(b, problem);
    keep(*found);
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
