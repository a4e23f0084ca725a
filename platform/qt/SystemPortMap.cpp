/*
 * Finds the system's serial devices and decides which port map is in force. A map text from the
 * option comes first, then one from the environment variable, and only without either is the map
 * built from the listed devices. Descriptions come from a separate snapshot, which stays as it was
 * until read is called again.
 */
#include "platform/qt/SystemPortMap.h"

#include <QSerialPortInfo>
#include <QtGlobal>
#include <algorithm>
#include <vector>

namespace qlx {

std::vector<std::string> systemSerialDevices() {
  std::vector<std::string> devices;
#ifdef Q_OS_WIN
  for (int n = PortMap::kFirstPort; n <= PortMap::kLastPort; ++n) {
    devices.push_back("COM" + std::to_string(n));
  }
#else
  for (const auto& info : QSerialPortInfo::availablePorts()) {
    devices.push_back(info.systemLocation().toStdString());
  }
  // The system lists devices in no promised order; sorting keeps ComN on the same device
  // from one run to the next.
  std::sort(devices.begin(), devices.end());
  // unique only drops equal neighbours, so it needs the sorted list.
  devices.erase(std::unique(devices.begin(), devices.end()), devices.end());
#endif
  return devices;
}

PortMap systemPortMap() {
  return PortMap::fromDevices(systemSerialDevices());
}

SystemPortInfo SystemPortInfo::read() {
  SystemPortInfo read;
  for (const auto& info : QSerialPortInfo::availablePorts()) {
    read.known_.push_back({info.portName().toStdString(),
                           {info.systemLocation().toStdString(), info.description().toStdString(),
                            info.manufacturer().toStdString(), info.serialNumber().toStdString()}});
  }
  return read;
}

PortDescription SystemPortInfo::describe(const std::string& device) const {
  for (const Known& known : known_) {
    if (known.port.device != device && known.name != device) continue;
    // The caller gets back the device text it asked with, even when the match was by name: asking
    // for ttyUSB0 returns ttyUSB0, not /dev/ttyUSB0.
    PortDescription described = known.port;
    described.device = device;
    return described;
  }
  return {device, {}, {}, {}};
}

// This must stay in step with the branches of resolvePortMap. An option with empty text still
// counts as given, while an empty variable counts as not set.
bool portMapFollowsSystem(std::optional<std::string_view> option) {
  return !option && qEnvironmentVariableIsEmpty(kPortMapVariable);
}

std::optional<PortMap> resolvePortMap(std::optional<std::string_view> option, std::string* error) {
  std::string source;
  std::string text;
  if (option) {
    source = "--port-map";
    text = std::string(*option);
  } else if (!qEnvironmentVariableIsEmpty(kPortMapVariable)) {
    source = kPortMapVariable;
    text = qEnvironmentVariable(kPortMapVariable).toStdString();
  } else {
    return systemPortMap();
  }
  std::string why;
  auto map = PortMap::parse(text, &why);
  // The source goes in front, so a message starts with "--port-map: " or the variable's name.
  if (!map && error) *error = source + ": " + why;
  return map;
}

}  // namespace qlx
