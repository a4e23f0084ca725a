#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlx {

/// Which device stands behind each list entry ComN (N from 1 to 32).
class PortMap {
 public:
  static constexpr int kFirstPort = 1;
  static constexpr int kLastPort = 32;

  /// The system's serial devices, in the given (stable) order, as Com1, Com2, …
  static PortMap fromDevices(const std::vector<std::string>& devices);
  /// Parses "Com3=/dev/pts/7,Com7=/dev/ttyUSB0"; on bad text gives nothing and sets error.
  static std::optional<PortMap> parse(std::string_view text, std::string* error = nullptr);
  /// The port number of an entry text "ComN" (any letter case, N from 1 to 32, spaces around
  /// it ignored), or nothing. The one reading of a port entry: the port list's, --port's, a
  /// port map's.
  static std::optional<int> portNumber(std::string_view entry);
  /// True for a text that has the form of an entry ("Com" in any letter case and digits),
  /// whether or not its number is one of the list's: "Com0" and "Com33" name entries that
  /// cannot be, not devices.
  static bool hasEntryForm(std::string_view text);
  /// The entry text of port n: "Com3".
  static std::string entryName(int n);

  /// The device behind port n; empty when none.
  std::string device(int n) const;
  /// Places a device at port n, replacing what stood there.
  void set(int n, std::string device);
  /// The port at which a device stands, or nothing.
  std::optional<int> portOf(std::string_view device) const;
  /// The lowest port number with no device, or nothing when all 32 are taken.
  std::optional<int> freePort() const;
  /// Places each device not yet in the map, in the given order, at the lowest free port;
  /// devices already in it keep their ports. Devices beyond Com32 are left out.
  void addDevices(const std::vector<std::string>& devices);
  /// All entries in increasing port order.
  const std::map<int, std::string>& entries() const { return entries_; }
  /// The map as "Com1=/dev/a,Com2=/dev/b".
  std::string text() const;

 private:
  std::map<int, std::string> entries_;
};

}  // namespace qlx
