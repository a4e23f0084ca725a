/*
 * Splits a command's arguments in one pass from left to right: names found in valued take the next
 * argument as their value, and the first argument that fits nowhere ends the pass with a reason
 * and no result.
 */
#include "cli/CommandArguments.h"

#include <algorithm>

namespace qlx {

std::optional<FileAndOptions> fileAndOptions(std::string_view command,
                                             const std::vector<std::string>& args,
                                             std::span<const std::string_view> valued,
                                             std::string* error) {
  FileAndOptions parsed;
  const std::string name(command);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (std::find(valued.begin(), valued.end(), a) == valued.end()) {
      // An empty parsed.file means none was seen yet, so an empty argument cannot count as the
      // file name.
      if (!parsed.file.empty() || a.empty() || a.starts_with("--")) {
        *error = name + ": unexpected '" + a + "'";
        return std::nullopt;
      }
      parsed.file = a;
      continue;
    }
    if (i + 1 >= args.size() || args[i + 1].empty()) {
      *error = name + ": " + a + " needs a value";
      return std::nullopt;
    }
    // One value an option: a second one would silently win over the first.
    const bool repeated = std::any_of(parsed.options.begin(), parsed.options.end(),
                                      [&](const auto& option) { return option.first == a; });
    if (repeated) {
      *error = name + ": " + a + " is given twice";
      return std::nullopt;
    }
    // The increment steps over the value, which is why a value may itself begin with "--".
    parsed.options.emplace_back(a, args[++i]);
  }
  return parsed;
}

}  // namespace qlx
