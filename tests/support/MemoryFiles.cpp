/*
 * Keeps each named file as a list of lines in a map, so a write replaces the whole file and list()
 * gives the names in sorted order.
 */
#include "tests/support/MemoryFiles.h"

namespace qlx::test {

bool MemoryFiles::writeLines(const std::string& name, const std::vector<std::string>& lines) {
  if (readOnly) return false;
  files[name] = lines;
  return true;
}

std::optional<std::vector<std::string>> MemoryFiles::readLines(const std::string& name) const {
  const auto it = files.find(name);
  if (it == files.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> MemoryFiles::list(const std::string& extension) const {
  std::vector<std::string> names;
  for (const auto& [name, lines] : files) {
    // A name equal to the extension matches, and an empty extension lists every file.
    if (name.size() >= extension.size() && name.ends_with(extension)) names.push_back(name);
  }
  return names;
}

}  // namespace qlx::test
