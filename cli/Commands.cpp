/*
 * Holds the table of qlxctl's commands and the two functions that report a failure on standard
 * error. A row ties a command's name to its operand limits, options, help text and function, so
 * readCommandLine can check arguments against it and usageLine can build the usage from it without
 * code of their own for a command. What a row leaves out keeps the default of Command: the row of
 * "ports" names no operands and no port use, so it takes no operands and has PortUse::None. A row
 * has room for kCommandOptions options, and more would not compile.
 */
#include "cli/Commands.h"

#include <algorithm>
#include <iostream>

#include "cli/HelpText.h"

namespace qlx {

namespace {

// One row shared by the commands that print a single JSON object, so their help reads alike.
// "watch" spells out its own --json because it prints one object per line, and a change of wording
// here does not reach it. The empty second string says that the option takes no value.
constexpr OptionSpec kJson = {"--json", "", "the result as one JSON object"};

// A new command is one file CmdName.cpp with its function, its declaration in Commands.h and
// one row here; its help, its usage messages and the checks of its arguments follow from it.
constexpr Command kCommands[] = {
    {.name = "raw",
     .operands = "HEX",
     .minOperands = 1,
     .maxOperands = 1,
     .summary = "one exchange of the request HEX; prints the reply as hexadecimal text",
     .port = PortUse::Required,
     .run = cmdRaw},
    {.name = "ports",
     .summary = "the port scan of start-up: one line per list entry, 'Com3 /dev/pts/7'",
     .options = {kJson},
     .run = cmdPorts},
    {.name = "detect",
     .summary = "the port scan and detection of start-up: the entry it selects",
     .options = {kJson},
     .run = cmdDetect},
    {.name = "identify",
     .summary = "connects and prints model, rating, nominal voltage and connection",
     .options = {kJson},
     .run = cmdIdentify},
    {.name = "profiles",
     .summary = "connects and prints both stored profiles as JSON, each value the store's text",
     .run = cmdProfiles},
    {.name = "profile-get",
     .summary = "connects and prints profile N as a profile file (JSON), or saves it to FILE",
     .options = {{"--profile", "N", "the profile, 1 or 2", Need::Required},
                 {"--out", "FILE", "the file to save it in; '-' is standard output"}},
     .run = cmdProfileGet},
    {.name = "write-profile",
     .operands = "[FIELD=VALUE ...]",
     .maxOperands = -1,
     .summary = "connects, enters the file's values, then the FIELD=VALUE entries, as a user "
                "would and writes the profile with \"OK\"; every corrected value on standard "
                "error",
     .options = {{"--profile", "N", "the profile, 1 or 2", Need::Required},
                 {"--from", "FILE",
                  "a profile file whose values are entered first; '-' is "
                  "standard input"},
                 {"--strict", "",
                  "a corrected value, or a number read from text such as "
                  "'6A', is an error: nothing is written"},
                 {"--other-model", "", "loads a file of another model of the same voltage"}},
     .run = cmdWriteProfile},
    {.name = "fields",
     .summary = "connects and prints every profile field: name, meaning, unit and limits",
     .options = {kJson},
     .run = cmdFields},
    {.name = "runtime",
     .summary = "connects and presses \"Total Run Time\": prints '12Hours 5Minutes'",
     .options = {kJson},
     .run = cmdRunTime},
    {.name = "readings",
     .summary = "connects and presses \"Charger V I\": prints the three reading lines",
     .options = {kJson},
     .run = cmdReadings},
    {.name = "watch",
     .summary = "connects and polls the run time and readings every S seconds: one line per "
                "poll, CSV under a header line or JSON; ends after N lines or on Ctrl-C",
     .options = {{"--interval", "S", "seconds between polls, from 0.1 to 86400 (default 5)"},
                 {"--count", "N", "ends after N lines (default: runs until stopped)"},
                 {"--json", "", "one JSON object per line instead of CSV"}},
     .run = cmdWatch},
    {.name = "log",
     .summary = "downloads the log and saves records N to M to FILE; prints the record count",
     .options = {{"--csv", "FILE",
                  "the file to save the log in ('.csv' is added to a new "
                  "name without it); '-' is standard output",
                  Need::Required},
                 {"--desc", "TEXT", "the description saved with the log"},
                 {"--from", "N", "the first record saved"},
                 {"--to", "M", "the last record saved"},
                 {"--direct", "", "straight on --port, without the port scan and connection"},
                 {"--full", "",
                  "reads the whole ring even where the archive holds its older records"}},
     .run = cmdLog},
    {.name = "open",
     .operands = "FILE",
     .minOperands = 1,
     .maxOperands = 1,
     .summary = "opens a saved log; prints the table, tab-separated, header first",
     .port = PortUse::Offline,
     .run = cmdOpen},
    {.name = "chart",
     .operands = "FILE",
     .minOperands = 1,
     .maxOperands = 1,
     .summary = "draws a saved log's chart: the screen chart as PNG or the printed landscape "
                "page as PDF",
     .port = PortUse::Offline,
     .options = {{"--png", "OUT", "the screen chart as a PNG picture", Need::OneOf},
                 {"--pdf", "OUT", "the printed landscape page as a PDF file", Need::OneOf},
                 {"--width", "MM", "the picture's width, 1 to 2000 mm (default 250)"},
                 {"--height", "MM", "the picture's height, 1 to 2000 mm (default 150)"}},
     .run = cmdChart},
    {.name = "summary",
     .operands = "FILE",
     .minOperands = 1,
     .maxOperands = 1,
     .summary =
         "a saved log's charge phases (C.C., C.V., Float) and totals: times, duration, Ah, V "
         "and A",
     .port = PortUse::Offline,
     .options = {kJson},
     .run = cmdSummary},
    {.name = "export",
     .operands = "LOG",
     .minOperands = 1,
     .maxOperands = 1,
     .summary = "writes every record of a saved log with its date and time, values, Ah and "
                "phase; prints the record count",
     .port = PortUse::Offline,
     .options = {{"--out", "FILE", "the file written; '-' is standard output", Need::Required},
                 {"--format", "csv|json", "the file's form (default csv)"}},
     .run = cmdExport},
    {.name = "archive",
     .operands = "list | export | import FILE... | rename NAME NEW-NAME | forget NAME",
     .minOperands = 1,
     .maxOperands = -1,
     .summary = "the log archive every download is merged into: its chargers with their spans "
                "and record counts; a charger's records over a period; saved logs merged in, "
                "overlaps by their records; a charger renamed or forgotten",
     .port = PortUse::Offline,
     .options = {{"--charger", "NAME",
                  "the charger exported, or the one imported logs join "
                  "(default 'imported logs')"},
                 {"--from", "DATE", "export from this day on, YYYY-MM-DD"},
                 {"--to", "DATE", "export up to this day, YYYY-MM-DD"},
                 {"--out", "FILE", "the export's file; '-' is standard output"},
                 {"--format", "csv|json|log", "the export's form (default csv; log: a saved log)"}},
     .run = cmdArchive},
};

}  // namespace

// The span looks into a constant array that lives as long as the program, so a pointer to one of
// its rows, such as the one readCommandLine stores in CommandLine::command, stays valid when the
// span itself is gone.
std::span<const Command> commands() {
  return kCommands;
}

// Only the program's name is put in front, so a caller that wants its command named writes it into
// the message: fail(kExitUsage, "write-profile: ...") prints "qlxctl: write-profile: ..." and
// returns 2. The exit code comes back unchanged and no usage follows, which suits failures that
// the usage would not explain, such as a charger that does not answer.
int fail(int exitCode, std::string_view message) {
  std::cerr << "qlxctl: " << message << std::endl;
  return exitCode;
}

// The command is passed by its name, not its row, so a command's function can call this without
// access to the table. For "write-profile" with --profile 3 the first line is "qlxctl:
// write-profile: --profile takes 1 or 2, not '3'", and the usage built from the command's row
// follows. The status is kExitUsage in every case, so the caller has none to choose.
int usageFail(std::string_view command, std::string_view message) {
  // The name must match the row's letter for letter. Callers write it as a literal, so renaming a
  // command means changing its usageFail calls as well as its row; names must also be unique,
  // since the search stops at the first match.
  const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                               [&](const Command& c) { return c.name == command; });
  std::cerr << "qlxctl: " << command << ": " << message << "\n";
  // A name without a row still gets its message and status 2; only the usage is left out, because
  // the end iterator has no row to read.
  if (it != std::end(kCommands)) std::cerr << wrapUsage("usage: " + usageLine(*it), 7);
  std::cerr.flush();
  return kExitUsage;
}

}  // namespace qlx
