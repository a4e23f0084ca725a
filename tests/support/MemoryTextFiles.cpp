/*
 * Stores each text file as one string: writeLines() replaces it with lines ended by CR LF,
 * readText() gives it back whole, and lines() splits it again.
 */
#include "tests/support/MemoryTextFiles.h"

namespace qlx::test {

bool MemoryTextFiles::writeLines(const std::string& path, const std::vector<std::string>& lines,
                                 std::string& error) {
  if (!writeError.empty()) {
    error = writeError;
    return false;
  }
  std::string& content = files[path];
  content.clear();
  for (const auto& line : lines) content += line + "\r\n";
  return true;
}

std::optional<std::string> MemoryTextFiles::readText(const std::string& path,
                                                     std::string& error) const {
  const auto it = files.find(path);
  if (it == files.end()) {
    error = "No such file or directory";
    return std::nullopt;
  }
  return it->second;
}

std::vector<std::string> MemoryTextFiles::lines(const std::string& path) const {
  std::vector<std::string> out;
  const auto it = files.find(path);
  if (it == files.end()) return out;
  std::string_view rest = it->second;
  // Stopping at an empty rest keeps a final CR LF from adding a blank line, while blank lines in
  // between are kept.
  while (!rest.empty()) {
    const auto end = rest.find("\r\n");
    out.emplace_back(rest.substr(0, end));
    // An unended last line stops here, as npos + 2 would wrap around to 1 and repeat the line's
    // tail.
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 2);
  }
  return out;
}

}  // namespace qlx::test
