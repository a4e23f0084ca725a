#include "tests/support/MemoryProfileFiles.h"

namespace qlx::test {

bool MemoryProfileFiles::write(const std::string& path, const ProfileDocument& document,
                               std::string&) {
  files[path] = document;
  return true;
}

std::optional<ProfileDocument> MemoryProfileFiles::read(const std::string& path,
                                                        std::string& error) const {
  if (const auto bad = readErrors.find(path); bad != readErrors.end()) {
    error = bad->second;
    return std::nullopt;
  }
  const auto it = files.find(path);
  if (it == files.end()) {
    error = "cannot open " + path + ": No such file or directory";
    return std::nullopt;
  }
  return it->second;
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

}  // namespace qlx::test
