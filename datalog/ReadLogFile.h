#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "form/LogTable.h"

namespace qlx {

/// What a log file holds, as "Open" puts it into the page.
struct LoadedLog {
  std::string timeLabel;    ///< line 2, the text of the time label
  std::string description;  ///< line 3 from its seventh character on
  LogTable table;           ///< the header row and every record numbered above 0
};

/// Reads the text of a log file by the rules of "Open": the first field must end in
/// "QLX-Log"; records are groups of five fields, kept when the first one's value is above 0
/// and numbered by it. Nothing, and in error what "Open" would show ("File Type Error!",
/// "Input past end of file"), when the file is no log or ends inside a record.
std::optional<LoadedLog> readLogFile(std::string_view text, std::string* error);

}  // namespace qlx
