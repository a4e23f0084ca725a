/*
 * Splits the command line by hand in one pass from left to right. Options are read until the first
 * word that is none, which becomes the command, and the rest is handed on unread. The other two
 * functions work later on those remaining arguments, and both stop looking for options at "--".
 */
#include "cli/GlobalOptions.h"

#include <string_view>

namespace qlx {

std::optional<GlobalOptions> parseGlobalOptions(const std::vector<std::string>& args,
                                                std::string* error) {
  GlobalOptions options;
  auto fail = [&](std::string message) -> std::optional<GlobalOptions> {
    if (error) *error = std::move(message);
    return std::nullopt;
  };
  // Shared with takeValue, which moves it past a value given as a separate argument.
  std::size_t i = 0;
  // Accepts both "--name VALUE" and "--name=VALUE"; gives false when the option is not this one.
  auto takeValue = [&](std::string_view name, std::optional<std::string>& into,
                       std::string* problem) {
    const std::string_view arg = args[i];
    if (arg == name) {
      if (i + 1 >= args.size()) {
        *problem = std::string(name) + " needs a value";
      } else {
        // For "--port Com3 status" this moves i from 0 to 1, and the loop's own step then reaches
        // "status" at 2.
        into = args[++i];
      }
      return true;
    }
    // The character after the name must be "=": in "--port-map=X" the one after "--port" is "-",
    // so it is not taken for --port.
    if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
      into = std::string(arg.substr(name.size() + 1));
      return true;
    }
    return false;
  };
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string problem;
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      // Returns at once, so a mistake later on the line does not keep the user from the help.
      return options;
    }
    if (arg == "--version") {
      options.version = true;
      return options;
    }
    if (arg == "--") {
      // The word after "--" becomes the command even when it starts with a hyphen.
      ++i;
      break;
    }
    if (arg == "--fast") {
      options.fast = true;
      continue;
    }
    if (takeValue("--port", options.port, &problem) ||
        takeValue("--port-map", options.portMap, &problem)) {
      // A problem means the option was recognised but stood last, without its value.
      if (!problem.empty()) return fail(problem);
      continue;
    }
    // A lone "-" is no option and ends the loop as the command.
    if (arg.size() > 1 && arg[0] == '-') return fail("unknown option '" + arg + "'");
    break;
  }
  // "--port=" gets here with an empty value, which is refused before any port is looked up.
  if (options.port && options.port->empty()) return fail("--port names no device");
  if (i < args.size()) {
    options.command = args[i];
    options.args.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
  }
  return options;
}

namespace {

/// "--name=" with a name of lower-case letters, digits and hyphens; a value that merely holds
/// "=" (a FIELD=VALUE entry, a port map) is no option.
bool isJoinedOption(std::string_view arg, std::size_t* equals) {
  if (!arg.starts_with("--")) return false;
  const auto at = arg.find('=');
  // Position 2 means "--=X", an option without a name.
  if (at == std::string_view::npos || at == 2) return false;
  for (const char c : arg.substr(2, at - 2)) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  }
  *equals = at;
  return true;
}

}  // namespace

std::vector<std::string> splitJoinedValues(const std::vector<std::string>& args) {
  std::vector<std::string> out;
  bool ended = false;
  for (const auto& arg : args) {
    std::size_t equals = 0;
    // Only the first "=" splits, so "--set=A=B" gives "--set" and "A=B", and "--set=" gives
    // "--set" and an empty value.
    if (!ended && isJoinedOption(arg, &equals)) {
      out.push_back(arg.substr(0, equals));
      out.push_back(arg.substr(equals + 1));
      continue;
    }
    ended = ended || arg == "--";
    out.push_back(arg);
  }
  return out;
}

bool asksForHelp(const std::vector<std::string>& args) {
  for (const auto& arg : args) {
    if (arg == "--") return false;
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

}  // namespace qlx
