#pragma once

#include "platform/TextFiles.h"

namespace qlx {

/// Text files at any path, through QFile.
class QtTextFiles : public TextFiles {
 public:
  /// True when a regular file exists at the path.
  bool exists(const std::string& path) const override;
  bool isSpecial(const std::string& path) const override;
  /// Writes the lines in UTF-8 without a byte-order mark, each with CR LF, in place; on a
  /// failure what was written stays on disk.
  bool writeLines(const std::string& path, const std::vector<std::string>& lines,
                  std::string& error) override;
  /// The file as UTF-8: its bytes unchanged when they are valid UTF-8 (a leading byte-order
  /// mark dropped), else read as Windows-1252.
  std::optional<std::string> readText(const std::string& path, std::string& error) const override;
};

}  // namespace qlx
