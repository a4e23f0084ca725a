#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PortMap.h"
#include "platform/SerialLink.h"

namespace qlx {

/// The environment variable that replaces the system's port map when no option is given.
inline constexpr const char* kPortMapVariable = "QLX_PORT_MAP";

/// The system's serial devices in a stable order: sorted by path (COM1 to COM32 on Windows).
std::vector<std::string> systemSerialDevices();

/// What QSerialPortInfo knows of the system's serial devices, read in one enumeration.
class SystemPortInfo {
 public:
  /// Enumerates the system's serial devices once.
  static SystemPortInfo read();

  /// A device, by path or by name: its description, manufacturer and serial number where the
  /// system has them, else the path alone.
  PortDescription describe(const std::string& device) const;

 private:
  struct Known {
    std::string name;
    PortDescription port;
  };
  std::vector<Known> known_;
};

/// True when the port map in force is read from the system: no option text and no
/// QLX_PORT_MAP, so a rescan may add devices plugged in since.
bool portMapFollowsSystem(std::optional<std::string_view> option);

/// The default map: COMn on Windows; elsewhere the system's serial devices, sorted by path,
/// as Com1, Com2, …
PortMap systemPortMap();

/// The port map in force: the option text when given, else QLX_PORT_MAP when set and not
/// empty, else systemPortMap(). On bad text gives nothing and a one-line message naming
/// where the text came from.
std::optional<PortMap> resolvePortMap(std::optional<std::string_view> option,
                                      std::string* error = nullptr);

}  // namespace qlx
