#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qlx {

/// A command's arguments as one file name and the options that take a value.
struct FileAndOptions {
  std::string file;
  std::vector<std::pair<std::string, std::string>> options;  ///< name and value, in order
};

/// Splits a command's arguments into its one file name and its options of `valued` names,
/// each given once and with a value. Nothing, and a one-line reason naming the command, for an
/// unknown or repeated option, a missing value or a second file name.
std::optional<FileAndOptions> fileAndOptions(std::string_view command,
                                             const std::vector<std::string>& args,
                                             std::span<const std::string_view> valued,
                                             std::string* error);

}  // namespace qlx
