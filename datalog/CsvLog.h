#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Calendar.h"

namespace qlx {

// The CSV log file, one line each, ending in CR LF:
//
//   1  "FileType: QLX-Log"            accepted when the first field ends in "QLX-Log"
//   2  "Time: <date> hh:mm"           the time of day of the last saved record
//   3  "Desc: <description>"
//   4  record,chr volt,curr,bat1 volt,bat2 volt
//   5… n,charger V,current,bat1 V,bat2 V   n running from 1
//
// Fields are separated by ","; only a field that would not read back whole (one holding ",",
// '"' or a line end, or with a blank at either end) is written in double quotes, quotes
// doubled. Every other field is written as it is, so files of the original layout, which
// never quote, read as before and save again unchanged.

/// First line of every log file.
inline constexpr std::string_view kLogFileType = "FileType: QLX-Log";
/// What line 3 holds before the description.
inline constexpr std::string_view kDescPrefix = "Desc: ";
/// The first line of a log saved with each record's date and time ("2026-05-04T14:30:00"),
/// the columns after the time being the record's number, its four readings, its amp-hours
/// and its phase.
inline constexpr std::array<std::string_view, 8> kDatedColumns = {
    "time",       "record",     "charger_volts", "current_amps",
    "bat1_volts", "bat2_volts", "amp_hours",     "phase"};

/// The field as written: unchanged, or in double quotes when it would not read back whole.
std::string csvField(std::string_view field);
/// Line 3: "Desc: " and the description, the whole field in double quotes only when the
/// description itself needs them (",", '"', a line end, or a blank at its start or end); an
/// empty description writes "Desc: ".
std::string csvDescLine(std::string_view description);
/// The fields as one line, each through CsvField, joined by ",".
std::string csvLine(const std::vector<std::string>& fields);
/// Every field of the text in order, across line ends: a field ends at "," or a line end,
/// blanks around it are dropped, a field wholly in double quotes is taken without them (a
/// doubled quote inside stands for one). Empty lines hold no field.
std::vector<std::string> csvFields(std::string_view text);

/// "QLX-Log-yymmdd-hhmmss.csv".
std::string proposedLogName(const CalendarTime& time);
/// The chosen path with the extension ".csv": the file name's part from its last "." on is
/// replaced, or ".csv" appended when the file name has no ".". Folders are left alone.
std::string csvPath(std::string_view chosen);
/// The file name without its folder.
std::string fileNameOf(std::string_view path);
/// Line 2 for a saved range that ends at record rangeEnd of a log whose last record,
/// lastRecord, lies at the time of day in the last five characters of timeLabel: the label
/// with its time moved back (lastRecord - rangeEnd) x 10 minutes, within the day.
std::string savedTimeLabel(std::string_view timeLabel, double lastRecord, double rangeEnd);

}  // namespace qlx
