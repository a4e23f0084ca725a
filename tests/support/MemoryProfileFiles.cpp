/*
 * Keeps profile documents in two maps keyed by full path, one for plain files and one for copies,
 * so a saved copy can be read back by the path saveCopy returned. Failures are scripted as message
 * texts, and a failed call changes neither map.
 */
#include "tests/support/MemoryProfileFiles.h"

#include <cstring>

namespace qlx::test {

bool MemoryProfileFiles::write(const std::string& path, const ProfileDocument& document,
                               std::string&) {
  files[path] = document;
  return true;
}

std::optional<ProfileDocument> MemoryProfileFiles::read(const std::string& path,
                                                        std::string& error) const {
  // A scripted error wins even when a document is stored at this path.
  if (const auto bad = readErrors.find(path); bad != readErrors.end()) {
    error = bad->second;
    return std::nullopt;
  }
  // A copy is a file at its path like any other.
  for (const auto* folder : {&files, &copies}) {
    // The plain files are searched first and hide a copy with the same path.
    if (const auto it = folder->find(path); it != folder->end()) return it->second;
  }
  error = "cannot open " + path + ": No such file or directory";
  return std::nullopt;
}

std::optional<std::string> MemoryProfileFiles::saveCopy(const std::string& fileName,
                                                        const ProfileDocument& document,
                                                        std::string& error) {
  if (!copyError.empty()) {
    error = copyError;
    return std::nullopt;
  }
  const std::string path = kCopyFolder + fileName;
  copies[path] = document;
  return path;
}

std::vector<std::string> MemoryProfileFiles::copyNames() const {
  std::vector<std::string> names;
  // Map order makes the names sorted. Each key must start with the folder, which is cut off:
  // "/data/qlx/a" gives "a".
  for (const auto& [path, document] : copies)
    names.push_back(path.substr(std::strlen(kCopyFolder)));
  return names;
}

bool MemoryProfileFiles::removeCopy(const std::string& fileName) {
  return copies.erase(kCopyFolder + fileName) == 1;
}

}  // namespace qlx::test
