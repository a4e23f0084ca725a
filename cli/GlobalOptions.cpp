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
  std::size_t i = 0;
  // Accepts both "--name VALUE" and "--name=VALUE"; gives false when the option is not this one.
  auto takeValue = [&](std::string_view name, std::optional<std::string>& into,
                       std::string* problem) {
    const std::string_view arg = args[i];
    if (arg == name) {
      if (i + 1 >= args.size()) {
        *problem = std::string(name) + " needs a value";
      } else {
        into = args[++i];
      }
      return true;
    }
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
      return options;
    }
    if (arg == "--version") {
      options.version = true;
      return options;
    }
    if (arg == "--") {
      ++i;
      break;
    }
    if (takeValue("--port", options.port, &problem) ||
        takeValue("--port-map", options.portMap, &problem)) {
      if (!problem.empty()) return fail(problem);
      continue;
    }
    if (arg.size() > 1 && arg[0] == '-') return fail("unknown option '" + arg + "'");
    break;
  }
  if (options.port && options.port->empty()) return fail("--port names no device");
  if (i < args.size()) {
    options.command = args[i];
    options.args.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
  }
  return options;
}

}  // namespace qlx
