#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/PortMap.h"

namespace qlx {

/// The port number that --port names: an entry ComN that the map holds, or a device path or
/// network port (tcp://HOST:PORT, rfc2217://HOST:PORT), which keeps its number when the map
/// has it and otherwise is placed at the lowest free number. Nothing and a one-line message
/// when neither works or a network port is malformed.
std::optional<int> choosePort(PortMap& map, std::string_view port, std::string* error = nullptr);

}  // namespace qlx
