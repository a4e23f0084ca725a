#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/ArgumentReader.h"

namespace qlx {

class Context;

/// Exit statuses of qlxctl and qlx-sim.
enum ExitCode : int {
  kExitOk = 0,          ///< the command did what it says
  kExitFailed = 1,      ///< the charger did not answer or refused, or a file was not written
  kExitNoAnswer = 1,    ///< the same status, where the charger is the reason
  kExitUsage = 2,       ///< bad usage or bad input
  kExitOnSignal = 128,  ///< plus the signal's number, as a shell reports it
};

/// Whether a command needs a line selected with --port before it runs, may use one, or works
/// on files only and touches no serial device at all.
enum class PortUse { None, Required, Offline };

/// The most options one command has, besides the global ones.
inline constexpr std::size_t kCommandOptions = 10;

/// One command of qlxctl: its name, operands, options and the function that runs it. Help,
/// usage messages and the checks of the arguments all come from these rows.
struct Command {
  std::string_view name{};
  std::string_view operands{};  ///< "FILE", "HEX", "[FIELD=VALUE ...]"; empty for none
  int minOperands = 0;
  int maxOperands = 0;         ///< -1: any number
  std::string_view summary{};  ///< what it does, for the help
  PortUse port = PortUse::None;
  OptionSpec options[kCommandOptions] = {};  ///< its own options; the rest stay empty
  int (*run)(Context& context, const Arguments& args) = nullptr;

  std::span<const OptionSpec> optionList() const { return optionsOf(options); }
};

/// The options every command takes, before or after its name.
std::span<const OptionSpec> globalOptions();

/// The line settings the global options give.
struct GlobalOptions {
  std::optional<std::string> port;     ///< --port DEV: a device path or an entry ComN
  std::optional<std::string> portMap;  ///< --port-map MAP
  bool fast = false;                   ///< --fast: exchanges end when their reply is complete
  bool quiet = false;                  ///< --quiet: no progress on standard error
};

/// A qlxctl command line read against the command table.
struct CommandLine {
  GlobalOptions global;
  bool help = false;     ///< --help or -h: the program's, or the command's when one is named
  bool version = false;  ///< --version
  const Command* command = nullptr;  ///< null when none was named (or it is unknown)
  std::string commandName;           ///< the command as named, known or not
  Arguments arguments;               ///< the command's options (the global ones too) and operands
  std::string error;                 ///< non-empty: what is wrong, in one line
};

/// Reads the arguments after the program name: global options anywhere, the first operand
/// the command, then its options and operands, each checked against its row.
CommandLine readCommandLine(const std::vector<std::string>& args,
                            std::span<const Command> commands);

/// "qlxctl [--port DEV] [--port-map MAP] log --csv FILE [--desc TEXT] ...", not wrapped.
std::string usageLine(const Command& command);
/// The usage text that --help prints, wrapped at 80 columns.
std::string usageText(std::span<const Command> commands);
/// What `qlxctl COMMAND --help` prints: its usage, what it does and each option, wrapped at 80
/// columns.
std::string commandHelp(const Command& command);
/// The exit statuses, as the help and the manual page state them.
std::string_view exitStatusText();

}  // namespace qlx
