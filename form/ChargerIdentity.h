#pragma once

#include <string>

namespace qlx {

/// The connected charger as identification found it: its model code (empty when it sent
/// none) and its rated current in amperes. The connection page owns it; the editor reads it.
struct ChargerIdentity {
  std::string ModelCode;
  int RatedCurrent = 0;
  /// The last profile read was cut short: the store does not hold the charger's profiles,
  /// so nothing may be written back until the port is chosen again.
  bool profilesIncomplete = false;
};

}  // namespace qlx
