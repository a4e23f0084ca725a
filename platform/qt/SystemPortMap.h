#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/PortMap.h"

namespace qlx {

/// The environment variable that replaces the system's port map when no option is given.
inline constexpr const char* kPortMapVariable = "QLX_PORT_MAP";

/// The default map: COMn on Windows; elsewhere the system's serial devices, sorted by path,
/// as Com1, Com2, …
PortMap systemPortMap();

/// The port map in force: the option text when given, else QLX_PORT_MAP when set and not
/// empty, else systemPortMap(). On bad text gives nothing and a one-line message naming
/// where the text came from.
std::optional<PortMap> resolvePortMap(std::optional<std::string_view> option,
                                      std::string* error = nullptr);

}  // namespace qlx
