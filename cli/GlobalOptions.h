#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qlx {

/// The command line split into the options before the command, the command and its arguments.
struct GlobalOptions {
  std::optional<std::string> port;     ///< --port DEV: a device path or an entry ComN
  std::optional<std::string> portMap;  ///< --port-map MAP
  bool help = false;                   ///< --help or -h
  bool version = false;                ///< --version
  bool fast = false;                   ///< --fast: exchanges end when their reply is complete
  std::string command;                 ///< empty when none was given
  std::vector<std::string> args;       ///< everything after the command, untouched
};

/// Parses the arguments after the program name. Options are read only before the command, so
/// a command's own arguments may look like options. Nothing and a one-line message on bad use.
std::optional<GlobalOptions> parseGlobalOptions(const std::vector<std::string>& args,
                                                std::string* error = nullptr);

/// A command's arguments with each "--name=VALUE" given as "--name" and "VALUE", so every
/// command takes both forms of its options; what follows "--" stays as it is.
std::vector<std::string> splitJoinedValues(const std::vector<std::string>& args);

/// True when a command's arguments ask for its help: "--help" or "-h" before any "--".
bool asksForHelp(const std::vector<std::string>& args);

}  // namespace qlx
