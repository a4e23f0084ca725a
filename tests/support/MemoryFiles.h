#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace qlx::test {

/// A program folder in memory; a read-only one refuses every write.
class MemoryFiles : public Files {
 public:
  bool exists(const std::string& name) const override { return files.contains(name); }
  bool writeLines(const std::string& name, const std::vector<std::string>& lines) override;
  std::optional<std::vector<std::string>> readLines(const std::string& name) const override;
  std::vector<std::string> list(const std::string& extension) const override;

  std::map<std::string, std::vector<std::string>> files;
  bool readOnly = false;
};

}  // namespace qlx::test
