#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qlx {

/// The program folder's small text files (the language name and language files).
class Files {
 public:
  virtual ~Files() = default;

  /// True when the program folder holds a file of this name.
  virtual bool exists(const std::string& name) const = 0;
  /// Writes the file anew with these lines, each followed by a line end; false on failure,
  /// when the earlier file stays as it was.
  virtual bool writeLines(const std::string& name, const std::vector<std::string>& lines) = 0;
  /// The system's reason for the last write that failed; empty when it gives none.
  virtual std::string writeError() const { return {}; }
  /// The file's lines, or nothing when it cannot be read.
  virtual std::optional<std::vector<std::string>> readLines(const std::string& name) const = 0;
  /// Names of the files in the program folder that end in the given extension (".lang"),
  /// in the platform's listing order.
  virtual std::vector<std::string> list(const std::string& extension) const = 0;
};

}  // namespace qlx
