#pragma once

#include <optional>
#include <string>

#include "datalog/ReadLogFile.h"

namespace qlx {

/// A saved log file read by the rules of "Open", without a window; nothing and a one-line
/// message "FILE: why" when it cannot be read or is no log.
std::optional<LoadedLog> readSavedLog(const std::string& path, std::string* error);

}  // namespace qlx
