/*
 * Reads a qlxctl command line against a table of commands and builds the help from the same rows.
 * readCommandLine works in two passes, since a command's own options are known only once its name
 * is read: the first takes global options up to the name, the second goes on behind it with both
 * sets. The reason that stops the reading is kept in error and the result is handed back even
 * then, so a caller has to look at error, help and version before it uses the command. The other
 * functions turn rows into usage and help text.
 */
#include "cli/CommandLine.h"

#include <algorithm>

#include "cli/HelpText.h"

namespace qlx {

namespace {

// An empty second string marks a switch without a value. readCommandLine looks the names up again
// as literals, so a name changed here must change there too.
constexpr OptionSpec kGlobalOptions[] = {
    {"--port", "DEV",
     "the line: a device path, a network port tcp://HOST:PORT or rfc2217://HOST:PORT, or an "
     "entry ComN of the port map"},
    {"--port-map", "MAP",
     "which device stands behind ComN, e.g. 'Com3=/dev/pts/7,Com7=/dev/ttyUSB0' (default: "
     "$QLX_PORT_MAP, else the system's serial devices)"},
    {"--fast", "",
     "fast exchanges: an exchange ends as soon as its reply is complete, not after the quiet "
     "polls"},
    {"--quiet", "", "no progress on standard error; warnings and errors stay"},
    {"--help", "", "this text; after a command, that command's help", Need::Optional, "-h"},
    {"--version", "", "the program's version"},
};

// The numbers restate ExitCode and must change with it; 130 is kExitOnSignal plus SIGINT's 2, and
// 143 is 128 plus SIGTERM's 15.
constexpr std::string_view kExitStatus =
    "exit status: 0 done; 1 failed: the charger did not answer or refused, or a file could not "
    "be written; 2 bad usage or input; 128+N ended by signal N (130 Ctrl-C, 143 SIGTERM)";

/// Options and values are this wide in the help's first column.
constexpr std::size_t kColumn = 18;

// The pointer leads into the caller's table, not to a copy, so CommandLine::command is valid only
// as long as that table lives.
const Command* findCommand(std::span<const Command> commands, std::string_view name) {
  const auto it = std::find_if(commands.begin(), commands.end(),
                               [&](const Command& c) { return c.name == name; });
  return it == commands.end() ? nullptr : &*it;
}

bool checkOperands(const Command& command, const Arguments& arguments, std::string& error) {
  const auto& operands = arguments.operands();
  const auto count = static_cast<int>(operands.size());
  if (command.maxOperands >= 0 && count > command.maxOperands) {
    // The index of the first surplus operand equals the maximum: with maxOperands 1 and the
    // operands "a" and "b", operands[1] names "b".
    error = "unexpected '" + operands[static_cast<std::size_t>(command.maxOperands)] + "'";
    return false;
  }
  if (count < command.minOperands) {
    error = std::string(command.operands) + " is missing";
    return false;
  }
  for (const auto& operand : operands) {
    // An operand given as '' has been counted as present, so the count checks above let it through
    // and it is caught here.
    if (operand.empty()) {
      error = std::string(command.operands) + " is empty";
      return false;
    }
  }
  return true;
}

}  // namespace

std::span<const OptionSpec> globalOptions() {
  return kGlobalOptions;
}

std::string_view exitStatusText() {
  return kExitStatus;
}

CommandLine readCommandLine(const std::vector<std::string>& args,
                            std::span<const Command> commands) {
  CommandLine line;
  std::size_t at = 0;
  // Before the command only the global options are known; the first operand names it.
  if (readArguments(args, at, {globalOptions()}, true, line.arguments, line.error) &&
      !line.arguments.operands().empty()) {
    const std::string name = line.arguments.operands().front();
    line.commandName = name;
    line.command = findCommand(commands, name);
    // The command's name is no operand of its own.
    const Arguments before = std::move(line.arguments);
    // Starting afresh drops the command's name, which would otherwise count against maxOperands:
    // "raw" with one HEX would have two operands. Options given before the name are put back so
    // that the second pass adds to them.
    line.arguments = Arguments{};
    for (const auto& [option, value] : before.options()) line.arguments.addOption(option, value);
    if (line.command == nullptr) {
      line.error = "unknown command '" + name + "'";
    } else {
      const auto own = line.command->optionList();
      // Each check runs only when the one before it passed, so a later check cannot replace the
      // first reason in error.
      if (readArguments(args, at, {globalOptions(), own}, false, line.arguments, line.error) &&
          checkOperands(*line.command, line.arguments, line.error)) {
        checkRequired(line.arguments, {own}, line.error);
      }
    }
  }
  const Arguments& a = line.arguments;
  // asksForHelp gets the raw arguments, so its answer does not depend on how far the reading came
  // before an error.
  line.help = a.has("--help") || asksForHelp(args);
  line.version = a.has("--version");
  line.global.port = a.value("--port");
  line.global.portMap = a.value("--port-map");
  line.global.fast = a.has("--fast");
  line.global.quiet = a.has("--quiet");
  // An earlier reason is kept, and --help or --version alone needs no command.
  if (line.error.empty() && !line.help && !line.version && line.command == nullptr) {
    line.error = "no command given";
  }
  return line;
}

std::string usageLine(const Command& command) {
  std::string line = "qlxctl ";
  if (command.port == PortUse::Required) line += "--port DEV [--port-map MAP] ";
  if (command.port == PortUse::None) line += "[--port DEV] [--port-map MAP] ";
  line += std::string(command.name);
  const std::string options = usageOfOptions(command.optionList());
  // Files a command works on come first, a list of entries last.
  const bool operandsFirst = command.minOperands > 0;
  if (operandsFirst) line += " " + std::string(command.operands);
  if (!options.empty()) line += " " + options;
  if (!operandsFirst && !command.operands.empty()) line += " " + std::string(command.operands);
  return line;
}

std::string usageText(std::span<const Command> commands) {
  std::string text =
      "usage: qlxctl [--port DEV] [--port-map MAP] [--fast] [--quiet] COMMAND [ARGS]\n"
      "\n"
      "options (anywhere on the line; each also as --name=VALUE):\n";
  for (const OptionSpec& option : globalOptions()) {
    text += helpRow(optionHead(option), option.says, kColumn);
  }
  text += "\n" + wrapText(
                     "commands (qlxctl COMMAND --help tells more; '-' is standard input "
                     "or output wherever a file is named):",
                     0);
  for (const Command& c : commands) {
    std::string head(c.name);
    const std::string options = usageOfOptions(c.optionList());
    // The order follows usageLine, operands first when one is required, and the two have to stay
    // alike; only the port options are left out here.
    if (c.minOperands > 0) head += " " + std::string(c.operands);
    if (!options.empty()) head += " " + options;
    if (c.minOperands == 0 && !c.operands.empty()) head += " " + std::string(c.operands);
    text += helpRow(head, c.summary, kColumn);
  }
  return text + "\n" + wrapText(kExitStatus, 0);
}

std::string commandHelp(const Command& command) {
  std::string text =
      wrapUsage("usage: " + usageLine(command), 7) + "\n" + wrapText(command.summary, 0);
  if (!command.optionList().empty()) {
    text += "\noptions (each also as --name=VALUE):\n";
    for (const OptionSpec& option : command.optionList()) {
      text += helpRow(optionHead(option), option.says, kColumn);
    }
  }
  text +=
      "\n" + wrapText(command.port == PortUse::Offline
                          ? "--quiet and --help are taken anywhere on the line, as qlxctl --help "
                            "says."
                          : "--port DEV, --port-map MAP, --fast, --quiet and --help are taken "
                            "anywhere on the line, as qlxctl --help says.",
                      0);
  return text + "\n" + wrapText(kExitStatus, 0);
}

}  // namespace qlx
