#include <iostream>
#include <optional>

#include "cli/CommandArguments.h"
#include "cli/Commands.h"
#include "cli/SavedLog.h"
#include "datalog/LogExport.h"
#include "platform/qt/QtTextFiles.h"

namespace qlx {

namespace {

constexpr const char* kUsage = "usage: qlxctl export LOG.csv --out FILE [--format csv|json]";

struct ExportOptions {
  std::string log;
  std::string out;
  ExportFormat format = ExportFormat::Csv;
};

std::optional<ExportOptions> parse(const std::vector<std::string>& args, std::string* error) {
  static constexpr std::string_view kValued[] = {"--out", "--format"};
  const auto parsed = fileAndOptions("export", args, kValued, error);
  if (!parsed) return std::nullopt;
  ExportOptions o;
  o.log = parsed->file;
  for (const auto& [a, value] : parsed->options) {
    if (a == "--out") o.out = value;
    if (a == "--format") {
      if (value != "csv" && value != "json") {
        *error = "export: --format is csv or json, not '" + value + "'";
        return std::nullopt;
      }
      o.format = value == "csv" ? ExportFormat::Csv : ExportFormat::Json;
    }
  }
  if (o.log.empty() || o.out.empty()) {
    *error = kUsage;
    return std::nullopt;
  }
  return o;
}

}  // namespace

int cmdExport(Context&, const std::vector<std::string>& args) {
  std::string error;
  const auto options = parse(args, &error);
  if (!options) return fail(kExitUsage, error);
  const auto log = readSavedLog(options->log, &error);
  if (!log) return fail(kExitUsage, error);
  // The time stamp's date was written in this system's short date form.
  const auto lines = exportLines(*log, shortDateOrder(SystemCalendar{}), options->format);
  if (!lines) {
    return fail(kExitUsage, options->log + ": the time stamp '" + log->timeLabel +
                                "' holds no date to count the records' times from");
  }
  QtTextFiles files;
  if (!files.writeLines(options->out, *lines, error)) {
    return fail(kExitUsage, options->out + ": " + error);
  }
  std::cout << log->table.rowCount() - 1 << "\n";
  std::cout.flush();
  return kExitOk;
}

}  // namespace qlx
