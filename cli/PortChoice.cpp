/*
 * Turns the text of --port into a number of the port map by trying one reading after another: a
 * ComN entry, a malformed entry or network address to refuse, a device the map already has, and
 * last a free number, the one case that reaches map.set.
 */
#include "cli/PortChoice.h"

#include "platform/NetworkAddress.h"

namespace qlx {

std::optional<int> choosePort(PortMap& map, std::string_view port, std::string* error) {
  auto fail = [&](std::string message) -> std::optional<int> {
    if (error) *error = std::move(message);
    return std::nullopt;
  };
  if (const auto n = PortMap::portNumber(port)) {
    if (map.device(*n).empty()) {
      return fail("--port " + std::string(port) + ": the port map has no device for Com" +
                  std::to_string(*n));
    }
    return n;
  }
  // "Com0" or "Com33" is a list entry the window cannot have, not a device path.
  if (PortMap::hasEntryForm(port)) {
    return fail("--port " + std::string(port) + ": the port list has only Com" +
                std::to_string(PortMap::kFirstPort) + " to Com" +
                std::to_string(PortMap::kLastPort));
  }
  // Tested ahead of the lookups below, so a malformed address is refused with its own reason and
  // never takes up a free number.
  if (std::string why; isNetworkAddress(port) && !parseNetworkAddress(port, &why)) {
    return fail("--port " + why);
  }
  if (const auto n = map.portOf(port)) return n;
  const auto free = map.freePort();
  if (!free) {
    return fail("--port " + std::string(port) + ": all ports Com" +
                std::to_string(PortMap::kFirstPort) + " to Com" +
                std::to_string(PortMap::kLastPort) + " are taken");
  }
  map.set(*free, std::string(port));
  return free;
}

}  // namespace qlx
