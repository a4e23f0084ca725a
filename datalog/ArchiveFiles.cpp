/*
 * Moves logs between text files and the archive. readImportedLog parses a saved log into records
 * numbered from 0, with times counted back from the file's single time stamp. placeImport then
 * looks for the archived series that already holds some of those records, and returns the offset
 * that turns the file's numbers into the series' own. archiveExportLines goes the other way, and
 * its Log format has the line order that readImportedLog expects.
 */
#include "datalog/ArchiveFiles.h"

#include <charconv>
#include <cstdlib>
#include <map>

#include "datalog/CsvLog.h"
#include "datalog/JsonText.h"
#include "datalog/LogArchiving.h"
#include "datalog/TimeOfDay.h"
#include "link/NumberText.h"

namespace qlx {

namespace {

constexpr int kMinutesPerRecord = 10;
constexpr std::string_view kHeader = "record,chr volt,curr,bat1 volt,bat2 volt";

// Takes both LF and CRLF endings. The views point into the text, which must outlive them.
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The whole field must be digits: "12" passes, while "0", "-3", "12a" and an empty field do not.
bool positiveWhole(std::string_view text) {
  long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc{} && end == text.data() + text.size() && value > 0;
}

// Values are hundredths, so 1234 becomes "12.34"; 0xFFFF is written as "0.00".
std::string valueText(int value) {
  return fixedText((value == 0xFFFF ? 0 : value) / 100.0, 2);
}

}  // namespace

// One bad record rejects the whole file. Skipping it would shift the times of the records before
// it, which depend on how many follow.
std::optional<ImportedLog> readImportedLog(std::string_view text, DateOrder order,
                                           std::string& error) {
  const auto lines = linesOf(text);
  // Indexes count from 0 and messages from 1. An index of lines.size() names the line after the
  // last.
  const auto failAt = [&error](std::size_t index, const std::string& why) {
    error = "line " + std::to_string(index + 1) + ": " + why;
    return std::nullopt;
  };
  if (lines.empty() || !csvFields(lines[0]).front().ends_with("QLX-Log")) {
    return failAt(0, "not a saved log (it does not begin \"FileType: QLX-Log\")");
  }
  // File type, time stamp and description come first, then the header or a first record.
  if (lines.size() < 4) return failAt(lines.size(), "the file ends before its records");
  const auto stamp = csvFields(lines[1]);
  const auto last = stamp.empty() ? std::nullopt : lastRecordTime(stamp.front(), order);
  if (!last) return failAt(1, "the time stamp holds no date and time");
  std::vector<std::array<int, 4>> values;
  for (std::size_t i = 3; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    const auto fields = csvFields(lines[i]);
    // Only the fourth line may be a header, so a file without one loses no record.
    if (i == 3 && !fields.empty() && !positiveWhole(fields.front())) continue;  // the header
    std::vector<std::string_view> cells(fields.begin(), fields.end());
    // The record's own number is checked but not kept; its position in the file counts.
    const auto v = cells.size() == 5 && positiveWhole(cells[0]) ? rowValues(cells) : std::nullopt;
    if (!v) return failAt(i, "not a record of five fields: '" + std::string(lines[i]) + "'");
    values.push_back(*v);
  }
  if (values.empty()) return failAt(lines.size(), "the file holds no record");
  ImportedLog log;
  const long long lastMinute = civilMinutes(*last);
  const auto n = static_cast<long long>(values.size());
  for (long long i = 0; i < n; ++i) {
    ArchivedRecord r;
    r.seq = i;
    // With three records and a last time of 14:00, they get 13:40, 13:50 and 14:00.
    r.minute = lastMinute - kMinutesPerRecord * (n - 1 - i);
    r.values = values[static_cast<std::size_t>(i)];
    log.records.push_back(r);
  }
  return log;
}

// Needs at least one record in the log, which readImportedLog ensures. When no series agrees, the
// default ImportPlace is returned.
ImportPlace placeImport(const ImportedLog& log, const std::vector<ArchivedRecord>& around) {
  ImportPlace best;
  long long bestOverlap = 0;
  // Each series by its numbers, to compare the file against it record for record.
  std::map<long long, std::map<long long, const ArchivedRecord*>> series;
  for (const ArchivedRecord& r : around) series[r.seriesId][r.seq] = &r;
  const auto& records = log.records;
  // Three anchors, since the archive may hold only the beginning, the middle or the end of the
  // file.
  const std::size_t anchors[] = {0, records.size() / 2, records.size() - 1};
  for (const auto& [seriesId, bySeq] : series) {
    for (const std::size_t anchor : anchors) {
      const ArchivedRecord& a = records[anchor];
      for (const auto& [seq, kept] : bySeq) {
        // A matching anchor is only a candidate: a steady battery gives equal records at several
        // places within the slack, so the full comparison below has to decide.
        if (std::llabs(kept->minute - a.minute) > kImportSlackMinutes || !sameRecord(*kept, a)) {
          continue;
        }
        // The number the file's first record would have in the series: record 50 matching number
        // 1050 gives 1000.
        const long long offset = seq - static_cast<long long>(anchor);
        long long overlap = 0;
        bool agrees = true;
        for (std::size_t i = 0; i < records.size() && agrees; ++i) {
          const auto it = bySeq.find(offset + static_cast<long long>(i));
          // A number the series lacks neither counts as overlap nor speaks against the place.
          if (it == bySeq.end()) continue;
          agrees = sameRecord(*it->second, records[i]);
          ++overlap;
        }
        // One differing record rules the place out. Among those left the longest overlap wins, and
        // on a tie the first one found.
        if (agrees && overlap > bestOverlap) {
          bestOverlap = overlap;
          best = {seriesId, offset};
        }
      }
    }
  }
  return best;
}

// Csv and Json give each record its own time. Log stamps only the last one, so gaps between
// records are lost when such a file is read back.
std::vector<std::string> archiveExportLines(const std::string& charger,
                                            const std::vector<ArchivedRecord>& records,
                                            ArchiveExportFormat format,
                                            const std::string& lastShortDate) {
  std::vector<std::string> lines;
  const auto iso = [](const ArchivedRecord& r) { return isoDateTime(civilTime(r.minute)); };
  switch (format) {
    case ArchiveExportFormat::Csv:
      lines.emplace_back("time,chr volt,curr,bat1 volt,bat2 volt");
      for (const ArchivedRecord& r : records) {
        lines.push_back(iso(r) + "," + valueText(r.values[0]) + "," + valueText(r.values[1]) + "," +
                        valueText(r.values[2]) + "," + valueText(r.values[3]));
      }
      break;
    case ArchiveExportFormat::Json:
      lines.push_back("{\"charger\": " + jsonString(charger) + ", \"records\": [");
      for (std::size_t i = 0; i < records.size(); ++i) {
        const ArchivedRecord& r = records[i];
        lines.push_back("  {\"time\": " + jsonString(iso(r)) +
                        ", \"chargerVolts\": " + jsonNumberText(valueText(r.values[0])) +
                        ", \"amps\": " + jsonNumberText(valueText(r.values[1])) +
                        ", \"bat1Volts\": " + jsonNumberText(valueText(r.values[2])) +
                        ", \"bat2Volts\": " + jsonNumberText(valueText(r.values[3])) + "}" +
                        (i + 1 < records.size() ? "," : ""));
      }
      lines.emplace_back("]}");
      break;
    case ArchiveExportFormat::Log: {
      lines.emplace_back(kLogFileType);
      // lastShortDate must be the date of the last record, since only the time of day is worked
      // out here.
      const int minuteOfDay = records.empty() ? 0 : wrapIntoDay(records.back().minute);
      lines.push_back("Time: " + lastShortDate + " " + clockText(minuteOfDay));
      lines.push_back(csvDescLine(charger));
      lines.emplace_back(kHeader);
      int number = 0;
      // Records are numbered from 1 again, whatever their numbers in the archive.
      for (const ArchivedRecord& r : records) {
        lines.push_back(std::to_string(++number) + "," + valueText(r.values[0]) + "," +
                        valueText(r.values[1]) + "," + valueText(r.values[2]) + "," +
                        valueText(r.values[3]));
      }
      break;
    }
  }
  return lines;
}

}  // namespace qlx
