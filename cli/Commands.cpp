#include "cli/Commands.h"

#include <algorithm>
#include <iostream>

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
    {"log", "--csv FILE [--desc TEXT] [--from N] [--to M] [--fast]",
     "downloads the log and saves records N to M to FILE; prints the record count (--fast: "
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
      "usage: qlxctl [--port DEV] [--port-map MAP] COMMAND [ARGS]\n"
      "\n"
      "options:\n"
      "  --port DEV      the line: a device path, or an entry ComN of the port map\n"
      "  --port-map MAP  which device stands behind ComN, e.g. "
      "'Com3=/dev/pts/7,Com7=/dev/ttyUSB0'\n"
      "                  (default: $QLX_PORT_MAP, else the system's serial devices)\n"
      "  -h, --help      this text\n"
      "  --version       the program's version\n"
      "\n"
      "commands:\n";
  std::size_t width = 0;
  for (const auto& c : kCommands) width = std::max(width, c.name.size() + 1 + c.usage.size());
  for (const auto& c : kCommands) {
    std::string head = std::string(c.name) + " " + std::string(c.usage);
    head.resize(width, ' ');
    text += "  " + head + "  " + std::string(c.summary) + "\n";
  }
  text +=
      "\n"
      "exit status: 0 done, 1 the charger did not answer or refused, 2 bad usage or input\n";
  return text;
}

int fail(int exitCode, std::string_view message) {
  std::cerr << "qlxctl: " << message << std::endl;
  return exitCode;
}

}  // namespace qlx
