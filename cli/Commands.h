#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qlx {

class Context;

/// Exit statuses of qlxctl.
enum ExitCode : int {
  kExitOk = 0,             ///< the command did what it says
  kExitNoAnswer = 1,       ///< the charger did not answer or refused
  kExitUsage = 2,          ///< bad usage or bad input
  kExitInterrupted = 130,  ///< ended by Ctrl-C (SIGINT), as a shell reports it
};

/// Whether a command needs a line selected with --port before it runs, may use one, or works
/// on files only and touches no serial device at all.
enum class PortUse { None, Required, Offline };

/// One command of qlxctl: its name, its usage line, and the function that runs it.
struct Command {
  std::string_view name;
  std::string_view usage;    ///< the arguments after the name, e.g. "HEX"
  std::string_view summary;  ///< one line for --help
  PortUse port;
  int (*run)(Context& context, const std::vector<std::string>& args);
};

/// Every command, in the order --help lists them.
std::span<const Command> commands();
/// The command of this name, or null.
const Command* findCommand(std::string_view name);
/// The usage text that --help prints, wrapped at 80 columns.
std::string usageText();
/// What `qlxctl COMMAND --help` prints: the command's usage and summary, wrapped at 80
/// columns.
std::string commandHelp(const Command& command);
/// Prints "qlxctl: message" as one line on standard error and returns the exit code.
int fail(int exitCode, std::string_view message);

/// raw HEX: one exchange, the reply printed as hexadecimal text.
int cmdRaw(Context& context, const std::vector<std::string>& args);

/// ports: the port scan of start-up, one "ComN device" line per entry.
int cmdPorts(Context& context, const std::vector<std::string>& args);
/// detect: the entry start-up would select.
int cmdDetect(Context& context, const std::vector<std::string>& args);
/// identify: the connection procedure; model, rating, nominal voltage and connection state.
int cmdIdentify(Context& context, const std::vector<std::string>& args);
/// profiles: the connection procedure; the profile store as JSON.
int cmdProfiles(Context& context, const std::vector<std::string>& args);
/// write-profile --profile N [--from FILE] [--strict] [--other-model] [FIELD=VALUE ...]:
/// connects, enters the file's values and then the FIELD=VALUE entries as a user would, and
/// presses "OK" when the profile is consistent.
int cmdWriteProfile(Context& context, const std::vector<std::string>& args);

/// profile-get --profile N [--out FILE]: connects; profile N as a profile file, on standard
/// output or to FILE.
int cmdProfileGet(Context& context, const std::vector<std::string>& args);
/// fields: connects; every field of a profile with its meaning, unit and limits.
int cmdFields(Context& context, const std::vector<std::string>& args);

/// runtime: start-up, then "Total Run Time"; prints the run time text.
int cmdRunTime(Context& context, const std::vector<std::string>& args);
/// readings: start-up, then "Charger V I"; prints the three lines of the readings.
int cmdReadings(Context& context, const std::vector<std::string>& args);
/// log --csv FILE [--desc TEXT] [--from N] [--to M] [--direct]: "Data Log", then "Save".
int cmdLog(Context& context, const std::vector<std::string>& args);
/// open FILE: "Open" of a saved log; prints the table.
int cmdOpen(Context& context, const std::vector<std::string>& args);
/// chart FILE --png OUT [--width MM --height MM] | --pdf OUT: draws a saved log's chart.
int cmdChart(Context& context, const std::vector<std::string>& args);
/// summary FILE [--json]: a saved log's charge phases and totals, as a table or as JSON.
int cmdSummary(Context& context, const std::vector<std::string>& args);
/// export LOG --out FILE [--format csv|json]: every record of a saved log with its date and
/// time, values, amp-hours and phase.
int cmdExport(Context& context, const std::vector<std::string>& args);

}  // namespace qlx
