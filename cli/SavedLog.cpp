/*
 * Reads a saved log in three steps, each run only if the one before succeeded, so the message
 * tells of the first failure.
 */
#include "cli/SavedLog.h"

#include "cli/StreamFile.h"
#include "platform/qt/QtTextFiles.h"

namespace qlx {

std::optional<LoadedLog> readSavedLog(const std::string& path, std::string* error) {
  QtTextFiles files;
  std::string why;
  // Kept until the function ends, since it may own the temporary folder the text is read from.
  const auto file = StreamFile::input(path, ".csv", &why);
  const auto text = file ? files.readText(file->path(), why) : std::nullopt;
  auto log = text ? readLogFile(*text, &why) : std::nullopt;
  if (!log) *error = path + ": " + why;
  return log;
}

}  // namespace qlx
