#include <QCoreApplication>
#include <QGuiApplication>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/Context.h"
#include "cli/GlobalOptions.h"
#include "qlx/Version.h"

namespace qlx {
namespace {

int run(const std::vector<std::string>& args) {
  std::string error;
  const auto options = parseGlobalOptions(args, &error);
  if (!options) return fail(kExitUsage, error + " (see qlxctl --help)");
  if (options->help) {
    std::cout << usageText();
    return kExitOk;
  }
  if (options->version) {
    std::cout << "qlxctl " QLX_VERSION_TEXT "\n";
    return kExitOk;
  }
  if (options->command.empty()) return fail(kExitUsage, "no command given (see qlxctl --help)");
  const Command* command = findCommand(options->command);
  if (!command) {
    return fail(kExitUsage, "unknown command '" + options->command + "' (see qlxctl --help)");
  }
  // Every command's options take "--name=VALUE" as well as "--name VALUE".
  const std::vector<std::string> commandArgs = splitJoinedValues(options->args);
  if (asksForHelp(commandArgs)) {
    std::cout << commandHelp(*command);
    return kExitOk;
  }
  if (command->port == PortUse::Required && !options->port) {
    return fail(kExitUsage, std::string(command->name) + " needs --port DEV");
  }
  auto context =
      command->port == PortUse::Offline ? Context::offline() : Context::create(*options, &error);
  if (!context) return fail(kExitUsage, error);
  return command->run(*context, commandArgs);
}

}  // namespace
}  // namespace qlx

int main(int argc, char** argv) {
  // Taken before QCoreApplication, which may consume arguments of its own.
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Drawing a chart needs the fonts of a GUI application, which draws off screen here.
  const auto options = qlx::parseGlobalOptions(args);
  std::unique_ptr<QCoreApplication> app;
  if (options && options->command == "chart" && !qlx::asksForHelp(options->args)) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QGuiApplication>(argc, argv);
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  QCoreApplication::setApplicationName(QStringLiteral("qlxctl"));
  return qlx::run(args);
}
