#include <QCoreApplication>
#include <QGuiApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/Context.h"
#include "platform/StopSignals.h"
#include "qlx/Version.h"

namespace qlx {
namespace {

int run(const CommandLine& line) {
  if (line.help && (line.command != nullptr || line.commandName.empty())) {
    std::cout << (line.command != nullptr ? commandHelp(*line.command) : usageText(commands()));
    return kExitOk;
  }
  if (line.version && line.command == nullptr && line.error.empty()) {
    std::cout << "qlxctl " QLX_VERSION_TEXT "\n";
    return kExitOk;
  }
  if (!line.error.empty()) {
    if (line.command == nullptr) return fail(kExitUsage, line.error + " (see qlxctl --help)");
    return usageFail(line.command->name, line.error);
  }
  const Command& command = *line.command;
  if (command.port == PortUse::Required && !line.global.port) {
    return usageFail(command.name, "--port DEV is required");
  }
  std::string error;
  auto context =
      command.port == PortUse::Offline ? Context::offline() : Context::create(line.global, &error);
  if (!context) return fail(kExitUsage, error);
  return command.run(*context, line.arguments);
}

// Results go to standard output; a full disk or a pipe that cannot take them must not pass for
// success. Every command ends here, so none forgets to check.
int outputChecked(int code) {
  errno = 0;
  std::cout.flush();
  const bool lost = !std::cout || std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
  // A command that failed has said why already.
  if (!lost || code != kExitOk) return code;
  int why = errno;
  if (why == 0) {
    // The failure came at an earlier flush; one more line end meets it again and names it.
    std::clearerr(stdout);
    if (std::fputc('\n', stdout) == EOF || std::fflush(stdout) != 0) why = errno;
  }
  std::cerr << "qlxctl: standard output cannot be written: "
            << (why != 0 ? std::strerror(why) : "the results did not all go out") << std::endl;
  return kExitNoAnswer;
}

}  // namespace
}  // namespace qlx

int main(int argc, char** argv) {
  // Before anything is made that a signal must not leave behind.
  qlx::stopSignals::install();
  // Read before QCoreApplication, which may consume arguments of its own.
  const qlx::CommandLine line =
      qlx::readCommandLine(std::vector<std::string>(argv + 1, argv + argc), qlx::commands());
  // Drawing a chart needs the fonts of a GUI application, which draws off screen here.
  std::unique_ptr<QCoreApplication> app;
  if (line.command != nullptr && line.command->name == "chart" && !line.help) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QGuiApplication>(argc, argv);
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  QCoreApplication::setApplicationName(QStringLiteral("qlxctl"));
  return qlx::outputChecked(qlx::run(line));
}
