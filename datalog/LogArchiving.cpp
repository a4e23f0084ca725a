/*
 * Decides how much of a charger's ring has to be read, by matching the ring's places with the
 * consecutive numbers of an archived series. planIncremental turns the archive's tip and the
 * present status into a block to check and the blocks to fetch, or a reason to read everything;
 * checkArchived then compares the records read for that check block with the tip. For a whole
 * download, continuesSeries tells whether already numbered records join the tip's series. Both
 * comparisons rest on sameRecord, and the link between place and series number is the remainder by
 * the ring size.
 */
#include "datalog/LogArchiving.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>

#include "link/Frame.h"
#include "link/FutHexTo10.h"
#include "link/NumberText.h"

namespace qlx {

namespace {

constexpr int kMinutesPerRecord = 10;
constexpr int kShownZero = 0xFFFF;  // what the charger sends for an unset value, shown as 0

// The % operator keeps the sign of the dividend, so a negative remainder is moved up into 0 to
// divisor - 1.
long long floorMod(long long value, long long divisor) {
  const long long r = value % divisor;
  return r < 0 ? r + divisor : r;
}

int shown(int value) {
  return value == kShownZero ? 0 : value;
}

// Works in whole numbers so that no rounding can disturb a later comparison: "13.5" becomes 13 *
// 100 + 50 = 1350.
std::optional<int> hundredths(std::string_view text) {
  const auto dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view part =
      dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
  if (whole.empty() || part.size() > 2) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(whole.data(), whole.data() + whole.size(), value);
  // The limit of 655 keeps the multiplication below small; 655.36 still gets through here and is
  // refused as 65536, more than 16 bits hold.
  if (ec != std::errc{} || end != whole.data() + whole.size() || value < 0 || value > 655) {
    return std::nullopt;
  }
  int fraction = 0;
  for (std::size_t i = 0; i < 2; ++i) {
    // A missing decimal counts as zero, so "13", "13." and "13.00" all give 1300.
    const char c = i < part.size() ? part[i] : '0';
    if (c < '0' || c > '9') return std::nullopt;
    fraction = fraction * 10 + (c - '0');
  }
  const int total = value * 100 + fraction;
  if (total > 0xFFFF) return std::nullopt;
  return total;
}

}  // namespace

long long civilMinutes(const CalendarTime& t) {
  using namespace std::chrono;
  const sys_days day{year{t.year} / month{static_cast<unsigned>(t.month)} /
                     std::chrono::day{static_cast<unsigned>(t.day)}};
  // Seconds are dropped, which is why civilTime gives them back as 0.
  return static_cast<long long>(day.time_since_epoch().count()) * 1440 + t.hour * 60LL + t.minute;
}

CalendarTime civilTime(long long minutes) {
  using namespace std::chrono;
  // Rounds down for times before 1970 too: minute -1 gives day -1 and minute 1439 of it, 23:59 on
  // 31 December 1969.
  const long long days = (minutes >= 0 ? minutes : minutes - 1439) / 1440;
  const year_month_day date{sys_days{std::chrono::days{days}}};
  const long long inDay = minutes - days * 1440;
  return {static_cast<int>(date.year()),
          static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())),
          static_cast<int>(inDay / 60),
          static_cast<int>(inDay % 60),
          0};
}

ArchivedRecord archivedRecord(std::string_view record, long long seq, long long minute) {
  ArchivedRecord r;
  r.seq = seq;
  r.minute = minute;
  const auto raw = [&record](std::size_t from) {
    // The value as sent: "FFFF" stays 65535 here and reads as 0 only where it is shown.
    const std::string_view digits = frameChars(record, from, from + 3);
    return digits == "FFFF" ? kShownZero : FutHexTo10(digits);
  };
  r.number = raw(1);
  // Character positions count from 1: the number takes 1-4 and the values start at 5, 9, 13 and
  // 17. The last four of the 24 digits are not read.
  for (std::size_t k = 0; k < 4; ++k) r.values[k] = raw(5 + 4 * k);
  return r;
}

std::string archivedRow(int number, const ArchivedRecord& record) {
  char head[16];
  std::snprintf(head, sizeof head, "%04d", number);
  std::string row = head;
  for (const int value : record.values) {
    row += '\t';
    row += fixedText(shown(value) / 100.0, 2);
  }
  return row;
}

std::optional<std::array<int, 4>> rowValues(const std::vector<std::string_view>& cells) {
  if (cells.size() != 5) return std::nullopt;
  std::array<int, 4> values{};
  for (std::size_t k = 0; k < 4; ++k) {
    // Cell 0 is the running number of the row and is not examined.
    const auto v = hundredths(cells[k + 1]);
    if (!v) return std::nullopt;
    values[k] = *v;
  }
  return values;
}

bool sameRecord(const ArchivedRecord& a, const ArchivedRecord& b) {
  for (std::size_t k = 0; k < 4; ++k) {
    if (shown(a.values[k]) != shown(b.values[k])) return false;
  }
  // A negative number means the record number is not known, and then the values alone decide.
  return a.number < 0 || b.number < 0 || a.number == b.number;
}

// The count means two things: before the ring wraps it is how many records there are, afterwards
// it is the newest place itself. A count of 10 gives place 9 unwrapped and place 10 wrapped.
int newestPlace(const LogStatus& status) {
  if (status.wrapped) return std::clamp(status.count, 0, kLogPlaces - 1);
  return std::min(status.count, kLogPlaces) - 1;
}

int ringRecords(const LogStatus& status) {
  return plannedRecords(logBlockPlan(status.count, status.wrapped));
}

long long newSeriesNewest(const LogStatus& status) {
  // A wrapped ring has been round once at least: its newest record counts from a full turn.
  return newestPlace(status) + (status.wrapped ? kLogPlaces : 0);
}

int IncrementalPlan::archivedRecords() const {
  return ringRecords - plannedRecords(fresh);
}

std::variant<IncrementalPlan, std::string> planIncremental(const ArchiveTip& tip,
                                                           const LogStatus& status,
                                                           long long nowMinute) {
  const int newest = newestPlace(status);
  const int archived = static_cast<int>(floorMod(tip.newest.seq, kLogPlaces));
  if (newest < 0) return std::string("the charger's log is empty: it was cleared");
  if (tip.wrapped && !status.wrapped) {
    return std::string("the charger's log was cleared: its ring no longer says it has wrapped");
  }
  // Only an unwrapped ring can be judged this way; in a wrapped one a lower newest place may just
  // mean that writing went past the end.
  if (!status.wrapped && newest < archived) {
    return std::string("the charger's log holds fewer records than the archive: it was cleared");
  }
  // At one record per ten minutes, 4320 places last 43200 minutes. Beyond that the ring may have
  // made a full turn, which the remainder below cannot show.
  if (nowMinute - tip.newest.minute > static_cast<long long>(kMinutesPerRecord) * kLogPlaces) {
    return std::string(
        "the newest archived record is more than 30 days old: the ring may have been written "
        "over since");
  }
  // Counts forward across the ring's end: from archived place 4315 to newest place 4 there are 9
  // new records.
  const int added = static_cast<int>(floorMod(newest - archived, kLogPlaces));
  // The checked places must still be in the ring: not written over, nor the one written next.
  if (status.wrapped && added + kRecordsPerBlock > kLogPlaces - 1) {
    return std::string("more records came since the last download than the ring holds");
  }
  IncrementalPlan plan;
  plan.ringRecords = ringRecords(status);
  plan.newestSeq = tip.newest.seq + added;
  // The check block ends at the newest archived place and reaches back no further than one block,
  // place 0 or the records the tip holds, so it never crosses the ring's end.
  const int before =
      std::min({kRecordsPerBlock - 1, archived, static_cast<int>(tip.lastRecords.size()) - 1});
  plan.check = {archived - before, archived};
  plan.checkSeq = tip.newest.seq - before;
  // The places after the archived one, in blocks that stay inside the ring.
  for (int done = 0; done < added;) {
    const int first = (archived + 1 + done) % kLogPlaces;
    // Cutting at the ring's end keeps each block's places ascending: for 9 records after place
    // 4315, places 4316-4319 and 0-4 never share a block.
    const int count = std::min({kRecordsPerBlock, added - done, kLogPlaces - first});
    plan.fresh.push_back({first, first + count - 1});
    done += count;
  }
  if (plan.archivedRecords() < 0) {
    return std::string("the charger's log holds fewer records than the archive: it was cleared");
  }
  return plan;
}

std::optional<std::string> checkArchived(const IncrementalPlan& plan, const ArchiveTip& tip,
                                         const std::vector<std::string>& checkRecords) {
  const auto places = [&plan] {
    return "places " + std::to_string(plan.check.first) + "-" + std::to_string(plan.check.last);
  };
  const int asked = plan.check.last - plan.check.first + 1;
  if (static_cast<int>(checkRecords.size()) < asked) {
    return "the charger did not send the records at " + places() + " to compare with the archive";
  }
  for (int i = 0; i < asked; ++i) {
    const long long seq = plan.checkSeq + i;
    // Looked up by series number, so the order of the tip's records does not matter.
    const auto kept = std::find_if(tip.lastRecords.begin(), tip.lastRecords.end(),
                                   [seq](const ArchivedRecord& r) { return r.seq == seq; });
    // The minute is a dummy, since sameRecord does not compare it.
    const ArchivedRecord sent = archivedRecord(checkRecords[static_cast<std::size_t>(i)], seq, 0);
    if (kept == tip.lastRecords.end() || !sameRecord(*kept, sent)) {
      return "the records at " + places() +
             " are not the archived ones: another charger on this port, or its log was cleared "
             "or written over";
    }
  }
  return std::nullopt;
}

bool continuesSeries(const ArchiveTip& tip, const std::vector<ArchivedRecord>& records) {
  if (records.empty()) return false;
  int compared = 0;
  for (const ArchivedRecord& kept : tip.lastRecords) {
    // Relies on the records being numbered without gaps: if the first is 100, number 103 is at
    // index 3. Tip records outside the download are skipped, not counted as differences.
    const long long index = kept.seq - records.front().seq;
    if (index < 0 || index >= static_cast<long long>(records.size())) continue;
    if (!sameRecord(kept, records[static_cast<std::size_t>(index)])) return false;
    ++compared;
  }
  // Without a shared record nothing shows that the two belong together, so the answer is no.
  return compared > 0;
}

std::string defaultChargerName(const std::string& model, const std::string& port) {
  return (model.empty() ? std::string("charger") : model) + " on " +
         (port.empty() ? std::string("an unknown port") : port);
}

}  // namespace qlx
