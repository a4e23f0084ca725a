#include "cli/Commands.h"

#include <algorithm>
#include <iostream>

#include "cli/HelpText.h"

namespace qlx {

namespace {

// A new command is one file CmdName.cpp with its function, its declaration in Commands.h and
// one row here.
constexpr Command kCommands[] = {
    {"raw", "HEX", "one exchange of the request HEX; prints the reply as hexadecimal text",
     PortUse::Required, cmdRaw},
    {"ports", "", "the port scan of start-up: one line per list entry, 'Com3 /dev/pts/7'",
     PortUse::None, cmdPorts},
    {"detect", "", "the port scan and detection of start-up: the entry it selects", PortUse::None,
     cmdDetect},
    {"identify", "", "connects and prints model, rating, nominal voltage and connection",
     PortUse::None, cmdIdentify},
    {"profiles", "", "connects and prints both stored profiles as JSON", PortUse::None,
     cmdProfiles},
    {"profile-get", "--profile N [--out FILE]",
     "connects and prints profile N as a profile file (JSON), or saves it to FILE", PortUse::None,
     cmdProfileGet},
    {"write-profile", "--profile N [--from FILE] [--strict] [--other-model] [FIELD=VALUE ...]",
     "connects, enters the file's values, then the FIELD=VALUE entries, as a user would and "
     "writes the profile with \"OK\"; every corrected value on standard error (--strict: a "
     "correction is an error; --other-model: a file of another model of the same voltage)",
     PortUse::None, cmdWriteProfile},
    {"fields", "", "connects and prints every profile field: name, meaning, unit and limits",
     PortUse::None, cmdFields},
    {"runtime", "", "connects and presses \"Total Run Time\": prints '12Hours 5Minutes'",
     PortUse::None, cmdRunTime},
    {"readings", "", "connects and presses \"Charger V I\": prints the three reading lines",
     PortUse::None, cmdReadings},
    {"log", "--csv FILE [--desc TEXT] [--from N] [--to M] [--direct]",
     "downloads the log and saves records N to M to FILE; prints the record count (--direct: "
     "straight on --port, without the port scan and connection)",
     PortUse::None, cmdLog},
    {"open", "FILE", "opens a saved log; prints the table, tab-separated, header first",
     PortUse::Offline, cmdOpen},
    {"chart", "FILE --png OUT [--width MM] [--height MM] | --pdf OUT",
     "draws a saved log's chart: the screen chart as PNG (default 250 x 150 mm) or the "
     "printed landscape page as PDF",
     PortUse::Offline, cmdChart},
    {"summary", "FILE [--json]",
     "a saved log's charge phases (C.C., C.V., Float) and totals: times, duration, Ah, V and A",
     PortUse::Offline, cmdSummary},
    {"export", "LOG --out FILE [--format csv|json]",
     "writes every record of a saved log with its date and time, values, Ah and phase; prints "
     "the record count",
     PortUse::Offline, cmdExport},
};

constexpr std::string_view kExitStatus =
    "exit status: 0 done, 1 the charger did not answer or refused, 2 bad usage or input";

}  // namespace

std::span<const Command> commands() {
  return kCommands;
}

const Command* findCommand(std::string_view name) {
  const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                               [&](const Command& c) { return c.name == name; });
  return it == std::end(kCommands) ? nullptr : &*it;
}

std::string usageText() {
  std::string text =
      "usage: qlxctl [--port DEV] [--port-map MAP] [--fast] COMMAND [ARGS]\n"
      "\n"
      "options (each also as --name=VALUE):\n";
  // Option and command names stand in a column of their own, their texts beside them.
  constexpr std::size_t kColumn = 18;
  const auto row = [&](std::string head, std::string_view says) {
    if (head.size() + 4 > kColumn) {
      text += "  " + wrapUsage(head, 6, 2);
      head.clear();
    }
    head = "  " + head;
    head.resize(kColumn, ' ');
    text += head + wrapText(says, kColumn, kColumn);
  };
  row("--port DEV", "the line: a device path, or an entry ComN of the port map");
  row("--port-map MAP",
      "which device stands behind ComN, e.g. 'Com3=/dev/pts/7,Com7=/dev/ttyUSB0' (default: "
      "$QLX_PORT_MAP, else the system's serial devices)");
  row("--fast",
      "fast exchanges: an exchange ends as soon as its reply is complete, not after the "
      "quiet polls");
  row("-h, --help", "this text; after a command, that command's help");
  row("--version", "the program's version");
  text += "\ncommands:\n";
  for (const auto& c : kCommands) {
    row(std::string(c.name) + (c.usage.empty() ? "" : " ") + std::string(c.usage), c.summary);
  }
  text += "\n" + wrapText(kExitStatus, 0);
  return text;
}

std::string commandHelp(const Command& command) {
  std::string head = "usage: qlxctl ";
  if (command.port == PortUse::Required) head += "--port DEV [--port-map MAP] ";
  if (command.port == PortUse::None) head += "[--port DEV] [--port-map MAP] ";
  head += std::string(command.name);
  if (!command.usage.empty()) head += " " + std::string(command.usage);
  std::string text = wrapUsage(head, 7) + "\n" + wrapText(command.summary, 0);
  if (command.usage.find("--") != std::string_view::npos) {
    text += "\nEach option takes its value as --name VALUE or as --name=VALUE.\n";
  }
  if (command.port != PortUse::Offline) {
    text += "\n" + wrapText(
                       "--port DEV and --port-map MAP name the line, as qlxctl --help says; "
                       "they come before the command.",
                       0);
  }
  text += "\n" + wrapText(kExitStatus, 0);
  return text;
}

int fail(int exitCode, std::string_view message) {
  std::cerr << "qlxctl: " << message << std::endl;
  return exitCode;
}

}  // namespace qlx
