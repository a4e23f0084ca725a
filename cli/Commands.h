#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/CommandLine.h"

namespace qlx {

class Context;

/// Every command, in the order --help lists them.
std::span<const Command> commands();
/// Prints "qlxctl: message" as one line on standard error and returns the exit code.
int fail(int exitCode, std::string_view message);
/// Bad usage of a command: "qlxctl: COMMAND: message" and the command's usage on standard
/// error; exit status 2.
int usageFail(std::string_view command, std::string_view message);

// One function per command, each in its file CmdName.cpp, each a row of the table.

/// raw HEX: one exchange, the reply printed as hexadecimal text.
int cmdRaw(Context& context, const Arguments& args);
/// ports: the port scan of start-up, one "ComN device" line per entry.
int cmdPorts(Context& context, const Arguments& args);
/// detect: the entry start-up would select.
int cmdDetect(Context& context, const Arguments& args);
/// identify: the connection procedure; model, rating, nominal voltage and connection state.
int cmdIdentify(Context& context, const Arguments& args);
/// profiles: the connection procedure; the profile store as JSON.
int cmdProfiles(Context& context, const Arguments& args);
/// write-profile: connects, enters the file's values and then the FIELD=VALUE entries as a
/// user would, and presses "OK" when the profile is consistent.
int cmdWriteProfile(Context& context, const Arguments& args);
/// profile-get: connects; profile N as a profile file, on standard output or to FILE.
int cmdProfileGet(Context& context, const Arguments& args);
/// fields: connects; every field of a profile with its meaning, unit and limits.
int cmdFields(Context& context, const Arguments& args);
/// runtime: start-up, then "Total Run Time"; prints the run time text.
int cmdRunTime(Context& context, const Arguments& args);
/// readings: start-up, then "Charger V I"; prints the three lines of the readings.
int cmdReadings(Context& context, const Arguments& args);
/// watch [--interval S] [--count N] [--json]: "Total Run Time" and "Charger V I" again and
/// again; one line per poll, CSV under a header or NDJSON.
int cmdWatch(Context& context, const Arguments& args);
/// log: "Data Log", then "Save".
int cmdLog(Context& context, const Arguments& args);
/// open FILE: "Open" of a saved log; prints the table.
int cmdOpen(Context& context, const Arguments& args);
/// chart: draws a saved log's chart.
int cmdChart(Context& context, const Arguments& args);
/// summary FILE: a saved log's charge phases and totals, as a table or as JSON.
int cmdSummary(Context& context, const Arguments& args);
/// export LOG: every record of a saved log with its date and time, values, amp-hours and phase.
int cmdExport(Context& context, const Arguments& args);
/// archive list|export|import|rename|forget: the log archive.
int cmdArchive(Context& context, const Arguments& args);

}  // namespace qlx
