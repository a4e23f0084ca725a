/*
 * Converts a saved log to CSV or JSON lines and writes them to a file or to standard output. The
 * log is read and converted completely before the output is opened, so an unreadable log or a time
 * stamp without a date ends the command before writing starts. On success the number of records,
 * without the heading row, is printed as well.
 */
#include <iostream>
#include <optional>

#include "cli/Commands.h"
#include "cli/SavedLog.h"
#include "cli/StreamFile.h"
#include "datalog/LogExport.h"
#include "platform/qt/QtTextFiles.h"

namespace qlx {

namespace {

struct ExportOptions {
  std::string log;
  std::string out;
  ExportFormat format = ExportFormat::Csv;
};

std::optional<ExportOptions> parse(const Arguments& args, std::string* error) {
  ExportOptions o;
  o.log = args.operands().front();
  // The value is dereferenced unchecked: --out must be known to be present before parse runs, as
  // must the operand above.
  o.out = *args.value("--out");
  const std::string format = args.value("--format").value_or("csv");
  if (format != "csv" && format != "json") {
    *error = "--format is csv or json, not '" + format + "'";
    return std::nullopt;
  }
  o.format = format == "csv" ? ExportFormat::Csv : ExportFormat::Json;
  return o;
}

}  // namespace

int cmdExport(Context&, const Arguments& args) {
  std::string error;
  const auto options = parse(args, &error);
  if (!options) return usageFail("export", error);
  const auto log = readSavedLog(options->log, &error);
  if (!log) return fail(kExitUsage, error);
  // The time stamp's date was written in this system's short date form.
  const auto lines = exportLines(*log, shortDateOrder(SystemCalendar{}), options->format);
  if (!lines) {
    return fail(kExitUsage, options->log + ": the time stamp '" + log->timeLabel +
                                "' holds no date to count the records' times from");
  }
  // "--out -" writes the export to standard output; the count then goes to standard error.
  const StreamFile out = StreamFile::output(options->out, "");
  QtTextFiles files;
  // The flush runs only if the lines were written. Both steps report through error, and an empty
  // reason gets a general text below.
  if (!files.writeLines(out.path(), *lines, error) || !out.flush(&error)) {
    return fail(kExitFailed, (out.isStream() ? std::string("standard output") : options->out) +
                                 ": " + (error.empty() ? "cannot be written" : error));
  }
  (out.isStream() ? std::cerr : std::cout) << log->table.rowCount() - 1 << "\n";
  std::cout.flush();
  return kExitOk;
}

}  // namespace qlx
