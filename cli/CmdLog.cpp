#include <unistd.h>

#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <iostream>
#include <optional>

#include "cli/Commands.h"
#include "cli/ConsoleDialogs.h"
#include "cli/Context.h"
#include "cli/DataWindow.h"
#include "cli/StreamFile.h"
#include "datalog/CsvLog.h"
#include "platform/StopSignals.h"
#include "platform/qt/QtTextFiles.h"
#include "platform/qt/StopNotice.h"
#include "shell/FrmMain.h"

namespace qlx {

namespace {

struct LogOptions {
  std::string csv;
  std::optional<std::string> desc;
  std::optional<std::string> from;
  std::optional<std::string> to;
  bool direct = false;
};

bool isRecordNumber(const std::string& text) {
  return !text.empty() && text.size() <= 6 &&
         text.find_first_not_of("0123456789") == std::string::npos;
}

std::optional<LogOptions> parse(const Arguments& args, std::string& error) {
  LogOptions options;
  options.csv = *args.value("--csv");
  options.desc = args.value("--desc");
  options.from = args.value("--from");
  options.to = args.value("--to");
  options.direct = args.has("--direct");
  for (const auto& [name, value] : {std::pair{"--from", options.from}, {"--to", options.to}}) {
    if (value && !isRecordNumber(*value)) {
      error = std::string(name) + " needs a record number, not '" + *value + "'";
      return std::nullopt;
    }
  }
  // A range that selects nothing would save a file without records.
  if (options.from && options.to && std::stol(*options.from) > std::stol(*options.to)) {
    error =
        "--from " + *options.from + " lies after --to " + *options.to + ": no record is selected";
    return std::nullopt;
  }
  return options;
}

/// Why the log cannot be saved at the path, found before a download of minutes rather than
/// after it; nothing when it can.
std::optional<std::string> unwritableTarget(const std::string& given, const std::string& path) {
  const QFileInfo chosen(
      QString::fromLocal8Bit(given.data(), static_cast<qsizetype>(given.size())));
  if (given.ends_with('/') || chosen.isDir()) return "'" + given + "' is a folder, not a file name";
  const QFileInfo target(QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size())));
  const QFileInfo folder(target.absolutePath());
  if (!folder.isDir()) return "the folder of '" + path + "' does not exist";
  if (!folder.isWritable()) return "the folder of '" + path + "' cannot be written";
  return std::nullopt;
}

/// What the download did with the archive, on standard error: it is no part of the result.
/// Quiet keeps what went wrong and drops what went as it should.
void reportArchiving(const GetDataPage::ArchiveReport& report, bool quiet) {
  if (!report.notice.empty()) std::cerr << "qlxctl: " << report.notice << std::endl;
  if (!report.fallback.empty()) {
    std::cerr << "qlxctl: the whole log was read: " << report.fallback << std::endl;
  }
  if (!report.failure.empty()) {
    std::cerr << "qlxctl: the log was not archived: " << report.failure << std::endl;
  } else if (report.archived && !quiet) {
    std::cerr << "archived as '" << report.charger << "': " << report.added << " new records"
              << (report.incremental ? " (only the new blocks were read)" : "") << std::endl;
  }
}

}  // namespace

int cmdLog(Context& context, const Arguments& args) {
  std::string error;
  const auto options = parse(args, error);
  if (!options) return usageFail("log", error);
  if (options->direct && !context.port()) return usageFail("log", "--direct needs --port DEV");
  // The console answers the overwrite question No; saying so before a long download is kinder
  // than after it.
  // "--csv -" writes the file to standard output; the count then goes to standard error.
  // A device or a pipe (/dev/stdout) is written as named, without ".csv".
  const StreamFile target = StreamFile::output(options->csv, ".csv");
  const bool special = QtTextFiles().isSpecial(options->csv);
  const std::string path = target.isStream() ? target.path()
                           : special         ? options->csv
                                             : csvPath(options->csv);
  if (const auto refused =
          special || target.isStream() ? std::nullopt : unwritableTarget(options->csv, path)) {
    return fail(kExitUsage, *refused);
  }
  if (!special && QtTextFiles().exists(path)) {
    return fail(kExitUsage, "'" + path + "' already exists; remove it or choose another name");
  }

  // Ctrl-C, SIGTERM and SIGHUP stop the download as "Stop" does: what came is saved, and the
  // exit status says which signal ended it. The handler only notes the signal; the event loop
  // the waits run acts on it, from the connection on.
  const stopSignals::Catch caught;
  FrmMain* shown = nullptr;
  const StopNotice notice([&shown] {
    if (shown != nullptr) shown->getData().stopDownload();
  });
  FrmMain& window = options->direct ? directWindow(context) : startedWindow(context);
  shown = &window;
  // On a terminal the progress overwrites itself on one line; in a file or a pipe each step
  // is a line of its own, which a log reader can follow.
  const bool terminal = ::isatty(STDERR_FILENO) != 0;
  std::size_t shownWidth = 0;
  const bool quiet = context.quiet();
  window.observe([&window, &shownWidth, terminal, quiet](CtlId id, Prop prop) {
    const std::string& progress = window.controls().LabDownDisp.caption;
    if (quiet || id.ctl != Ctl::LabDownDisp || prop != Prop::Text || progress.empty()) return;
    if (!terminal) {
      std::cerr << progress << std::endl;
      return;
    }
    std::cerr << '\r' << progress;
    if (progress.size() < shownWidth) std::cerr << std::string(shownWidth - progress.size(), ' ');
    std::cerr << std::flush;
    shownWidth = std::max(shownWidth, progress.size());
  });
  window.getData().setWholeLog(args.has("--full"));
  if (stopSignals::received() == 0) window.form().userPress({Ctl::CmdGetOK, 2});
  if (shownWidth > 0) std::cerr << std::endl;
  reportArchiving(window.getData().archiveReport(), quiet);
  const int records = window.controls().FG1.rowCount() - 1;
  const int signal = stopSignals::received();
  if (records <= 0 && signal != 0) {
    return fail(kExitOnSignal + signal, "interrupted before any log record came; nothing saved");
  }
  if (records <= 0) {
    const std::string& problem = window.getData().downloadProblem();
    std::string why = problem.empty() ? std::string("the charger sent none") : problem;
    if (!window.connected() && !options->direct) why = whyNoCharger(context, window);
    return fail(kExitNoAnswer, "no log records: " + why);
  }

  if (options->desc) {
    window.form().userType({Ctl::TxtGetDesc}, *options->desc);
  }
  const std::pair<int, const std::optional<std::string>*> range[] = {{0, &options->from},
                                                                     {1, &options->to}};
  for (const auto& [index, value] : range) {
    if (!*value) continue;
    window.form().userType({Ctl::TxtRow, index}, **value);
  }
  const std::size_t before = context.dialogs().messages().size();
  context.dialogs().setFileName(target.path());
  window.form().userPress({Ctl::CmdGetSave});
  const std::string savedIn = target.isStream() ? "standard output" : path;
  if (context.dialogs().messages().size() > before) {
    return fail(kExitFailed, savedIn + ": " + context.dialogs().messages().back());
  }
  if (std::string why; !target.flush(&why)) return fail(kExitFailed, savedIn + ": " + why);
  if (target.isStream()) {
    std::cerr << records << " records" << std::endl;
  } else {
    std::cout << records << std::endl;
  }
  if (signal != 0) {
    return fail(kExitOnSignal + signal,
                "interrupted: " + std::to_string(records) + " records saved in " + savedIn);
  }
  if (const int missed = window.getData().missedRecords(); missed > 0) {
    const std::string& problem = window.getData().downloadProblem();
    return fail(kExitNoAnswer, "the download stopped early" +
                                   (problem.empty() ? std::string{} : " (" + problem + ")") + ": " +
                                   std::to_string(records) + " of " +
                                   std::to_string(records + missed) + " records came; " +
                                   std::to_string(records) + " saved in " + savedIn);
  }
  return kExitOk;
}

}  // namespace qlx
