/*
 * Moves log records between the archive and files. Export turns one charger's records of a period
 * into lines of the chosen format and writes them out. Import parses each file whole, compares it
 * with the records archived around the same time, shifts its sequence numbers to fit and merges
 * it. Each merge is done before the next file is placed, so a later file is compared with the
 * earlier ones too, and its failure does not undo them.
 */
#include <charconv>
#include <iostream>
#include <limits>

#include "cli/CmdArchive.h"
#include "cli/Commands.h"
#include "cli/StreamFile.h"
#include "datalog/ArchiveFiles.h"
#include "datalog/LogArchiving.h"
#include "platform/qt/QtTextFiles.h"

namespace qlx {

namespace {

/// Imported files go to this charger unless --charger names another.
constexpr const char* kImportedCharger = "imported logs";

/// Minutes of a date "YYYY-MM-DD" at midnight; nothing when it is no such date.
std::optional<long long> dateMinutes(const std::string& text) {
  int part[3] = {};
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (int k = 0; k < 3; ++k) {
    // from_chars stops at the first character that is no digit. That must be '-' after the year
    // and the month, and the end of the text after the day, so "2026-05-04x" is refused below the
    // loop.
    const auto [next, ec] = std::from_chars(at, end, part[k]);
    if (ec != std::errc{}) return std::nullopt;
    at = next;
    if (k < 2) {
      if (at == end || *at != '-') return std::nullopt;
      ++at;
    }
  }
  if (at != end || part[1] < 1 || part[1] > 12 || part[2] < 1 || part[2] > 31) return std::nullopt;
  const CalendarTime day{part[0], part[1], part[2], 0, 0, 0};
  // A day the calendar does not have (30 February) comes back as another.
  if (civilTime(civilMinutes(day)).day != part[2]) return std::nullopt;
  return civilMinutes(day);
}

}  // namespace

int archiveExport(LogArchive& archive, const Arguments& args) {
  const auto name = args.value("--charger");
  const auto out = args.value("--out");
  if (!name || !out) return usageFail("archive", "export needs --charger NAME and --out FILE");
  const std::string format = args.value("--format").value_or("csv");
  if (format != "csv" && format != "json" && format != "log") {
    return usageFail("archive", "--format is csv, json or log, not '" + format + "'");
  }
  // A bound that is not given stays far beyond any real date; halving the limits leaves room to
  // add to them without overflow.
  long long from = std::numeric_limits<long long>::min() / 2;
  long long to = std::numeric_limits<long long>::max() / 2;
  // With 2026-05-04 for both options the period runs from 00:00 to 23:59, as 1439 is added to the
  // second. The option is compared as a std::string because comparing two const char* would
  // compare addresses.
  for (const auto& [option, bound] : {std::pair{"--from", &from}, std::pair{"--to", &to}}) {
    const auto text = args.value(option);
    if (!text) continue;
    const auto minutes = dateMinutes(*text);
    if (!minutes)
      return usageFail("archive",
                       std::string(option) + " needs a date YYYY-MM-DD, not '" + *text + "'");
    // --to takes in the whole of its day.
    *bound = std::string(option) == "--to" ? *minutes + 1439 : *minutes;
  }
  std::string error;
  const auto charger = namedCharger(archive, *name, error);
  if (!charger) return fail(kExitUsage, error);
  const auto records = archive.period(charger->id, from, to, error);
  if (!records) return fail(kExitFailed, error);
  const ArchiveExportFormat kind = format == "json"  ? ArchiveExportFormat::Json
                                   : format == "log" ? ArchiveExportFormat::Log
                                                     : ArchiveExportFormat::Csv;
  SystemCalendar calendar;
  // back() is undefined on an empty vector, so a period without records gets an empty date and is
  // still exported.
  const std::string lastDate =
      records->empty() ? std::string{} : calendar.shortDate(civilTime(records->back().minute));
  const auto lines = archiveExportLines(charger->name, *records, kind, lastDate);
  const StreamFile file = StreamFile::output(*out, "");
  QtTextFiles files;
  // The flush must follow the write, and its failure counts too; it fills no error text, hence the
  // fallback wording.
  if (!files.writeLines(file.path(), lines, error) || !file.flush()) {
    return fail(kExitFailed, (file.isStream() ? std::string("standard output") : *out) + ": " +
                                 (error.empty() ? "cannot be written" : error));
  }
  (file.isStream() ? std::cerr : std::cout) << records->size() << "\n";
  return kExitOk;
}

int archiveImport(LogArchive& archive, const Arguments& args,
                  const std::vector<std::string>& files) {
  const std::string name = args.value("--charger").value_or(kImportedCharger);
  const DateOrder order = shortDateOrder(SystemCalendar{});
  QtTextFiles reader;
  // Set only by failures, so a later good file does not clear it; of several failures the last one
  // decides.
  int status = kExitOk;
  long long added = 0;
  for (const std::string& path : files) {
    std::string error;
    const auto text = reader.readText(path, error);
    const auto log = text ? readImportedLog(*text, order, error) : std::nullopt;
    if (!log) {
      // A file that is not whole joins nothing: the others still do.
      status = fail(kExitUsage, path + ": " + error + "; nothing of it was archived");
      continue;
    }
    ArchiveMerge merge;
    merge.name = name;
    merge.kind = ArchiveMerge::Kind::Import;
    merge.time = isoDateTime(SystemCalendar{}.now());
    merge.ended = "imported from " + path;
    std::vector<ArchivedRecord> around;
    // Looked up again for each file, as an earlier one may have created the charger. For a name
    // not there yet, around stays empty and the merge goes by name.
    if (const auto charger = namedCharger(archive, name, error)) {
      const auto near =
          archive.period(charger->id, log->records.front().minute - kImportSlackMinutes,
                         log->records.back().minute + kImportSlackMinutes, error);
      if (!near) {
        status = fail(kExitFailed, path + ": " + error);
        continue;
      }
      around = *near;
    }
    const ImportPlace place = placeImport(*log, around);
    merge.seriesId = place.seriesId;
    merge.records = log->records;
    // One offset for all records keeps their spacing: numbers 1 to 10 with an offset of 100 become
    // 101 to 110.
    for (ArchivedRecord& r : merge.records) r.seq += place.offset;
    const auto outcome = archive.merge(merge, error);
    if (!outcome) {
      status = fail(kExitFailed, path + ": " + error);
      continue;
    }
    added += outcome->added;
    std::cerr << path << ": " << outcome->added << " of " << log->records.size()
              << " records new to '" << outcome->chargerName << "'" << std::endl;
  }
  // Only this total goes to standard output, even after failures; the lines for each file go to
  // standard error.
  std::cout << added << "\n";
  return status;
}

}  // namespace qlx
