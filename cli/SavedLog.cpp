#include "cli/SavedLog.h"

#include "platform/qt/QtTextFiles.h"

namespace qlx {

std::optional<LoadedLog> readSavedLog(const std::string& path, std::string* error) {
  QtTextFiles files;
  std::string why;
  const auto text = files.readText(path, why);
  auto log = text ? readLogFile(*text, &why) : std::nullopt;
  if (!log) *error = path + ": " + why;
  return log;
}

}  // namespace qlx
