#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/TextFiles.h"

namespace qlx::test {

/// Text files in memory, by path; a failing one refuses every write with a description.
class MemoryTextFiles : public TextFiles {
 public:
  bool exists(const std::string& path) const override { return files.contains(path); }
  bool writeLines(const std::string& path, const std::vector<std::string>& lines,
                  std::string& error) override;
  std::optional<std::string> readText(const std::string& path, std::string& error) const override;

  /// The file's lines without their CR LF ends.
  std::vector<std::string> lines(const std::string& path) const;

  std::map<std::string, std::string> files;  ///< path -> content
  std::string writeError;                    ///< when not empty, every write fails with it
};

}  // namespace qlx::test
