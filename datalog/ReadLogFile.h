#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "form/LogTable.h"

namespace qlx {

/// What a log file holds, as "Open" puts it into the page.
struct LoadedLog {
  /// How far the file could be read.
  enum class Reached {
    Nothing,      ///< no field, or a first field that does not end in "QLX-Log"
    FileType,     ///< a log file that ends before its time and description lines
    HeaderLines,  ///< the time and description lines, and the records up to `error`
  };
  Reached reached = Reached::Nothing;
  std::string timeLabel;    ///< line 2, the text of the time label
  std::string description;  ///< line 3 from its seventh character on
  LogTable table;           ///< the header row and every record numbered above 0 read
  /// Why reading stopped before the file's end, as "Open" shows it, always with the line or
  /// the part that is wrong: "File Type Error!" and the line that is not what a saved log
  /// holds there, "Input past end of file" and what is missing, an unterminated quote with
  /// its line; empty when it did not.
  std::string error;
};

/// Reads the text of a log file by the rules of "Open": the first field must end in
/// "QLX-Log", or line 1 is the header of a log saved with dates and times; line 2 is the
/// time label ("Time: …") and line 3, whole, the description ("Desc: …"), so that a comma
/// in a description written without quotes stays in it; the records that follow are groups
/// of five fields, kept when the first one's value is above 0 and numbered by it. A tab in a
/// field reads as a blank, since the table's rows are tab-separated.
LoadedLog parseLogFile(std::string_view text);
/// The log of a file read whole; nothing, and in error why, when reading stopped early.
std::optional<LoadedLog> readLogFile(std::string_view text, std::string* error);

}  // namespace qlx
