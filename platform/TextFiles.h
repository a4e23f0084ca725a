#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qlx {

/// The largest text input the programs take (a log file, standard input): a full ring of 4320
/// records is under 200 KB, so anything near this is no log.
inline constexpr long long kMaxTextBytes = 16LL * 1024 * 1024;
/// The longest line of a text input (a description, a record).
inline constexpr std::size_t kMaxLineBytes = 64UL * 1024;

/// Text files at paths the user chooses (the CSV log files).
class TextFiles {
 public:
  virtual ~TextFiles() = default;

  /// True when a file exists at the path.
  virtual bool exists(const std::string& path) const = 0;
  /// True when something that is no regular file stands at the path (a device such as
  /// /dev/stdout, a pipe): it is written as named, without an extension added.
  virtual bool isSpecial(const std::string&) const { return false; }
  /// Creates or overwrites the file with these lines, each ending in carriage return and line
  /// feed; false and the platform's description of the failure in error when it cannot.
  virtual bool writeLines(const std::string& path, const std::vector<std::string>& lines,
                          std::string& error) = 0;
  /// The whole file as UTF-8 text (a file that is not valid UTF-8 read as Windows-1252);
  /// nothing and the description of the failure in error when it cannot be read, is larger
  /// than kMaxTextBytes or holds a line longer than kMaxLineBytes.
  virtual std::optional<std::string> readText(const std::string& path,
                                              std::string& error) const = 0;
};

/// The text files of a model that was given none: every operation fails and says so.
class NoTextFiles : public TextFiles {
 public:
  static constexpr const char* kError = "No file access has been set up for log files.";

  bool exists(const std::string&) const override { return false; }
  bool writeLines(const std::string&, const std::vector<std::string>&,
                  std::string& error) override {
    error = kError;
    return false;
  }
  std::optional<std::string> readText(const std::string&, std::string& error) const override {
    error = kError;
    return std::nullopt;
  }
};

}  // namespace qlx
