/*
 * Reads a charger's log with the help of an archive of earlier downloads, and files the result
 * there. The reading step chooses between the whole log and just the records newer than the
 * archive's tip, and leaves its choice in tip_, incremental_ and archiveReport_. The filing step
 * takes these, with the received records and the missed places, to number and date the records and
 * to pick their series, so it must follow the reading of the same log. An older generation's log
 * has its tip fetched while filing.
 */
#include <charconv>
#include <string_view>

#include "datalog/GetDataPage.h"
#include "datalog/LogDate.h"
#include "datalog/TimeOfDay.h"
#include "platform/Calendar.h"
#include "platform/Dialogs.h"
#include "platform/LogArchive.h"

namespace qlx {

namespace {

constexpr int kMinutesPerRecord = 10;

}  // namespace

std::string GetDataPage::archivePort() const {
  return c_.CboPort.text();
}

// Whatever goes wrong with the archive here ends in a read of the whole plan, so the archive can
// shorten a download but not prevent one. The state of the previous download is cleared first
// because archiveDownload acts on what it finds there.
bool GetDataPage::readLog(const LogStatus& status) {
  tip_.reset();
  incremental_.reset();
  archiveReport_ = {};
  const std::vector<LogBlock> whole = logBlockPlan(status.count, status.wrapped);
  if (!devices_.archive || whole.empty()) return readBlocks(whole, status.wrapped, 0);
  std::string error;
  const std::string model = devices_.charger ? devices_.charger->ModelCode : std::string{};
  tip_ = devices_.archive->tip(archivePort(), model, error);
  archiveReport_.failure = error;
  if (!tip_) return readBlocks(whole, status.wrapped, 0);

  const long long now = civilMinutes(devices_.calendar.now());
  auto planned = planIncremental(*tip_, status, now);
  if (const auto* reason = std::get_if<std::string>(&planned)) {
    archiveReport_.fallback = *reason;
    return readBlocks(whole, status.wrapped, 0);
  }
  const IncrementalPlan plan = std::get<IncrementalPlan>(std::move(planned));
  if (wholeLog_) {
    // Numbered as the series goes on; the records themselves decide at the end.
    incremental_ = plan;
    return readBlocks(whole, status.wrapped, 0);
  }
  std::string problem;
  const auto check =
      askBlock(plan.check, 0, RecordNumbering{status.wrapped, std::nullopt}, problem);
  // A check block that brought no answer is passed on as an empty list, so checkArchived judges
  // that case as well.
  if (const auto wrong = checkArchived(plan, *tip_, check.value_or(std::vector<std::string>{}))) {
    archiveReport_.fallback = *wrong;
    return readBlocks(whole, status.wrapped, 0);
  }
  // With newestSeq 1050, ringRecords 1000 and the tip at 1040, this asks for 51 to 1040. A count
  // that differs from the plan's would shift every row after the gap, so it leads to a whole read.
  const auto kept = devices_.archive->seriesRecords(
      tip_->seriesId, plan.newestSeq - plan.ringRecords + 1, tip_->newest.seq, error);
  if (!kept || static_cast<int>(kept->size()) != plan.archivedRecords()) {
    archiveReport_.fallback = kept ? "the archive lacks older records of the ring" : error;
    return readBlocks(whole, status.wrapped, 0);
  }
  incremental_ = plan;
  archiveReport_.incremental = true;
  // The ring's older records come from the archive, numbered as a whole download numbers them.
  int row = 0;
  for (const ArchivedRecord& record : *kept) form_.addLogRow(archivedRow(++row, record));
  form_.setText({Ctl::LabDownDisp}, progressText(row, plan.ringRecords));
  // The checked records are the archived ones, so the place after them carries the next
  // running number.
  std::optional<int> next;
  // Running numbers wrap at 16 bits: 65535 is followed by 0.
  if (check && !check->empty()) next = (runningNumber(check->back()) + 1) & 0xFFFF;
  return readBlocks(plan.fresh, status.wrapped, row, next);
}

void GetDataPage::showArchived(const std::vector<ArchivedRecord>& records,
                               const std::string& description) {
  form_.resetLog();
  int number = 0;
  for (const ArchivedRecord& record : records) form_.addLogRow(archivedRow(++number, record));
  // The time shown is that of the last record, so the list must have its newest record at the end;
  // an empty list shows the present time.
  const CalendarTime last =
      records.empty() ? devices_.calendar.now() : civilTime(records.back().minute);
  form_.setText({Ctl::LabTime}, "Time: " + devices_.calendar.shortDate(last) + " " +
                                    clockText(last.hour * 60 + last.minute));
  form_.setText({Ctl::TxtGetDesc}, description);
  showLog();
}

void GetDataPage::archiveDownload(const LogStatus& status, bool older) {
  if (!devices_.archive) return;
  archiveReport_.notice = devices_.archive->takeNotice();
  if (!archiveReport_.notice.empty()) dialogs_.warning(archiveReport_.notice);
  // Row 0 of the table is the header, so a table with nothing else leaves nothing to file.
  const int rows = c_.FG1.rowCount() - 1;
  if (rows <= 0) return;
  const std::string model = devices_.charger ? devices_.charger->ModelCode : std::string{};
  std::string error;
  if (older) tip_ = devices_.archive->tip(archivePort(), model, error);

  ArchiveMerge merge;
  merge.port = archivePort();
  merge.model = model;
  merge.name = defaultChargerName(model, merge.port);
  merge.time = isoDateTime(devices_.calendar.now());
  merge.statusCount = status.count;
  merge.wrapped = status.wrapped;
  const int received = older ? rows : static_cast<int>(receivedRecords_.size());
  // With 40 records received and 60 places missed, a stopped download reads "stopped: 40 of 100
  // records".
  merge.ended = missedPlaces_ == 0 ? std::string("complete")
                                   : std::string(stopRequested_ ? "stopped: " : "cut short: ") +
                                         std::to_string(received) + " of " +
                                         std::to_string(received + missedPlaces_) + " records";
  // Each row's time as the page gives it: the last row ten minutes before the first place
  // not read, the others ten minutes apart before it.
  long long last =
      civilMinutes(minutesBefore(devices_.calendar.now(), kMinutesPerRecord * missedPlaces_));
  // Cut down to a multiple of ten: at minute 1237 with two places missed, 1217 becomes 1210, and
  // the rows before it get 1200, 1190 and so on.
  last -= last % kMinutesPerRecord;
  const auto minuteOfRow = [&](int index) {
    return last - static_cast<long long>(kMinutesPerRecord) * (rows - 1 - index);
  };

  if (older) {
    // The older generation numbers its records itself, from 1.
    for (int i = 0; i < rows; ++i) {
      const auto& row = c_.FG1.row(i + 1);
      const std::vector<std::string_view> cells(row.begin(), row.end());
      const auto values = rowValues(cells);
      // A skipped row still counts in i, so the rows after it keep their own times.
      if (!values) continue;
      ArchivedRecord r;
      if (std::from_chars(row[0].data(), row[0].data() + row[0].size(), r.number).ec !=
          std::errc{}) {
        continue;
      }
      r.seq = r.number - 1;
      r.minute = minuteOfRow(i);
      r.values = *values;
      merge.records.push_back(r);
    }
    if (tip_ && continuesSeries(*tip_, merge.records)) merge.seriesId = tip_->seriesId;
  } else if (archiveReport_.incremental) {
    // readLog marks the report incremental only after filling both tip_ and incremental_, so they
    // are used here without a test.
    merge.kind = ArchiveMerge::Kind::Incremental;
    merge.seriesId = tip_->seriesId;
    const int before = incremental_->archivedRecords();
    for (std::size_t j = 0; j < receivedRecords_.size(); ++j) {
      // The received records follow the archived rows in the table. With 990 of those and the tip
      // at 1040, the first one received gets 1041 and the time of row index 990.
      merge.records.push_back(archivedRecord(receivedRecords_[j],
                                             tip_->newest.seq + 1 + static_cast<long long>(j),
                                             minuteOfRow(before + static_cast<int>(j))));
    }
  } else {
    // Numbers the received records so that a full ring ends at newest: 1050 with a ring of 1000
    // starts at 51. It clears the list first because it may run twice.
    const auto numbered = [&](long long newest) {
      merge.records.clear();
      const long long first = newest - ringRecords(status) + 1;
      for (std::size_t i = 0; i < receivedRecords_.size(); ++i) {
        merge.records.push_back(archivedRecord(receivedRecords_[i],
                                               first + static_cast<long long>(i),
                                               minuteOfRow(static_cast<int>(i))));
      }
    };
    if (incremental_) {
      numbered(incremental_->newestSeq);
      if (continuesSeries(*tip_, merge.records)) {
        merge.seriesId = tip_->seriesId;
        merge.reason = "the whole log was asked for";
      } else {
        archiveReport_.fallback =
            "the whole log read holds other records than the archive: another charger on this "
            "port, or its log was cleared or written over";
      }
    }
    // Reached without a plan, or when the records did not match the tip's series; numbers given
    // for that series are then replaced.
    if (!merge.seriesId) numbered(newSeriesNewest(status));
    if (!archiveReport_.fallback.empty()) merge.reason = archiveReport_.fallback;
  }

  const auto outcome = devices_.archive->merge(merge, error);
  if (!outcome) {
    archiveReport_.failure = error;
    dialogs_.warning("The log was not archived: " + error);
    return;
  }
  archiveReport_.archived = true;
  // An error from fetching the tip may still stand here, and a merge that succeeded outdates it.
  // The fallback stays, since the note below gives it as the reason.
  archiveReport_.failure.clear();
  archiveReport_.added = outcome->added;
  archiveReport_.charger = outcome->chargerName;
  if (!archiveReport_.fallback.empty()) {
    dialogs_.note("The whole log was read, and a new series begun for " + outcome->chargerName +
                  ": " + archiveReport_.fallback + ".");
  }
}

}  // namespace qlx
