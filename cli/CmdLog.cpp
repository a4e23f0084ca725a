#include <unistd.h>

#include <QFileInfo>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <iostream>
#include <optional>

#include "cli/Commands.h"
#include "cli/ConsoleDialogs.h"
#include "cli/Context.h"
#include "cli/DataWindow.h"
#include "cli/StreamFile.h"
#include "datalog/CsvLog.h"
#include "platform/qt/QtTextFiles.h"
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

constexpr int kInterruptPollMs = 50;

volatile std::sig_atomic_t interrupted = 0;

extern "C" void noteInterrupt(int) {
  interrupted = 1;
}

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

}  // namespace

int cmdLog(Context& context, const Arguments& args) {
  std::string error;
  const auto options = parse(args, error);
  if (!options) return usageFail("log", error);
  if (options->direct && !context.port()) return usageFail("log", "--direct needs --port DEV");
  // The console answers the overwrite question No; saying so before a long download is kinder
  // than after it.
  // "--csv -" writes the file to standard output; the count then goes to standard error.
  const StreamFile target = StreamFile::output(options->csv, ".csv");
  const std::string path = target.isStream() ? target.path() : csvPath(options->csv);
  if (const auto refused = unwritableTarget(target.path(), path)) return fail(kExitUsage, *refused);
  if (QtTextFiles().exists(path)) {
    return fail(kExitUsage, "'" + path + "' already exists; remove it or choose another name");
  }

  FrmMain& window = options->direct ? directWindow(context) : startedWindow(context);
  // On a terminal the progress overwrites itself on one line; in a file or a pipe each step
  // is a line of its own, which a log reader can follow.
  const bool terminal = ::isatty(STDERR_FILENO) != 0;
  std::size_t shownWidth = 0;
  window.observe([&window, &shownWidth, terminal](CtlId id, Prop prop) {
    const std::string& progress = window.controls().LabDownDisp.caption;
    if (id.ctl != Ctl::LabDownDisp || prop != Prop::Text || progress.empty()) return;
    if (!terminal) {
      std::cerr << progress << std::endl;
      return;
    }
    std::cerr << '\r' << progress;
    if (progress.size() < shownWidth) std::cerr << std::string(shownWidth - progress.size(), ' ');
    std::cerr << std::flush;
    shownWidth = std::max(shownWidth, progress.size());
  });
  // Ctrl-C stops the download as "Stop" does: what came is saved, and the exit status says
  // it was interrupted. The handler only sets a flag; the event loop the waits run acts on it.
  interrupted = 0;
  struct sigaction onInterrupt {};
  onInterrupt.sa_handler = noteInterrupt;
  struct sigaction before {};
  sigaction(SIGINT, &onInterrupt, &before);
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&window] {
    if (interrupted != 0) window.getData().stopDownload();
  });
  watch.start(kInterruptPollMs);
  window.form().userPress({Ctl::CmdGetOK, 2});
  watch.stop();
  sigaction(SIGINT, &before, nullptr);
  if (shownWidth > 0) std::cerr << std::endl;
  const int records = window.controls().FG1.rowCount() - 1;
  if (records <= 0) {
    return fail(kExitNoAnswer, "no log records: " + (window.connected() || options->direct
                                                         ? std::string("the charger sent none")
                                                         : whyNoCharger(context, window)));
  }

  if (options->desc) {
    window.form().setText({Ctl::TxtGetDesc}, *options->desc);
    window.form().userLeave({Ctl::TxtGetDesc});
  }
  const std::pair<int, const std::optional<std::string>*> range[] = {{0, &options->from},
                                                                     {1, &options->to}};
  for (const auto& [index, value] : range) {
    if (!*value) continue;
    window.form().setText({Ctl::TxtRow, index}, **value);
    window.form().userLeave({Ctl::TxtRow, index});
  }
  const std::size_t shown = context.dialogs().messages().size();
  context.dialogs().setFileName(target.path());
  window.form().userPress({Ctl::CmdGetSave});
  if (context.dialogs().messages().size() > shown) {
    return fail(kExitUsage, path + ": " + context.dialogs().messages().back());
  }
  if (target.isStream()) {
    std::string why;
    if (!target.flush(&why)) {
      return fail(kExitNoAnswer, "the log cannot be written to standard output: " + why);
    }
    std::cerr << records << " records" << std::endl;
  } else {
    std::cout << records << std::endl;
  }
  if (interrupted != 0) {
    return fail(kExitInterrupted,
                "interrupted: " + std::to_string(records) + " records saved in " + path);
  }
  if (const int missed = window.getData().missedRecords(); missed > 0) {
    const std::string& problem = window.getData().downloadProblem();
    return fail(kExitNoAnswer, "the download stopped early" +
                                   (problem.empty() ? std::string{} : " (" + problem + ")") + ": " +
                                   std::to_string(records) + " of " +
                                   std::to_string(records + missed) + " records came; " +
                                   std::to_string(records) + " saved in " + path);
  }
  return kExitOk;
}

}  // namespace qlx
