#include <algorithm>
#include <optional>

#include "datalog/GetDataPage.h"
#include "datalog/LogBlocks.h"
#include "datalog/TimeOfDay.h"
#include "link/Delay.h"
#include "link/Frame.h"
#include "link/FutComm.h"
#include "link/ReplyFit.h"
#include "link/Requests.h"
#include "platform/Calendar.h"

namespace qlx {

namespace {

constexpr int kBlockAttempts = 2;
/// How long the line must stay quiet after a block got no answer it could use before the
/// block is asked again: longer than a late reply takes to begin after its exchange gave up.
constexpr double kQuietBeforeRetrySeconds = 0.6;

/// A reply that is one text twice over (a charger that sends its reply again at once) as that
/// text, judged against the request; the answer as it is otherwise.
Answer onceOver(const std::string& request, Answer answer) {
  const std::size_t half = answer.text.size() / 2;
  if (answer.counts() || half == 0 || answer.text.size() % 2 != 0 ||
      answer.text.compare(0, half, answer.text, half, half) != 0) {
    return answer;
  }
  Answer once{answer.text.substr(0, half)};
  once.fit = fitOfReply(request, once.text);
  return once.fit == ReplyFit::kGood ? once : answer;
}

/// The records of a block reply when it is the whole reply of its request, with a matching
/// checksum, holding the places asked for; else nothing and why.
std::optional<std::vector<std::string>> placedRecords(const Answer& answer, const LogBlock& block,
                                                      int index, const RecordNumbering& numbering,
                                                      std::string& problem) {
  const auto cut = answer.counts() ? blockRecords(answer.text) : std::nullopt;
  if (!cut) {
    problem = answer.fit == ReplyFit::kNone       ? "the charger did not answer"
              : answer.fit == ReplyFit::kChecksum ? "the reply's checksum did not match"
                                                  : "the reply was cut or malformed";
    return std::nullopt;
  }
  if (auto misplaced = misplacedRecords(*cut, block, index, numbering)) {
    problem = std::move(*misplaced);
    return std::nullopt;
  }
  return cut;
}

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
  const std::string request = logBlockRequest(block.first, block.last);
  for (int attempt = 0; attempt < kBlockAttempts; ++attempt) {
    const Answer answer = onceOver(request, link_.ask(request));
    if (auto found = placedRecords(answer, block, index, numbering, problem)) {
      problem.clear();
      return found;
    }
    // A reply that left the charger late arrives after its exchange gave up, and would mix
    // with the next one's. The line is heard out until it falls quiet: one whole reply with
    // these places that came meanwhile is this request's; anything else is dropped, and the
    // block is asked again on a quiet line.
    Answer late{link_.listen(kQuietBeforeRetrySeconds)};
    if (late.text.empty()) continue;
    late.fit = fitOfReply(request, late.text);
    late = onceOver(request, std::move(late));
    std::string heard;
    if (auto found = placedRecords(late, block, index, numbering, heard)) {
      problem.clear();
      return found;
    }
    // What came late says more than the silence before it.
    if (answer.fit == ReplyFit::kNone) problem = std::move(heard);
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
