/*
 * Keeps a table from port number to device and converts it to and from the text form
 * "Com1=/dev/a,Com2=/dev/b". Numbers read from text go through portNumber, which holds them to 1
 * to 32, while set stores whatever number it is given. Merging newly listed devices rests on
 * portOf and freePort, so earlier placements stay put.
 */
#include "platform/PortMap.h"

#include <algorithm>
#include <cctype>

#include "platform/NetworkAddress.h"

namespace qlx {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

PortMap PortMap::fromDevices(const std::vector<std::string>& devices) {
  PortMap map;
  int n = kFirstPort;
  for (const auto& device : devices) {
    if (n > kLastPort) break;
    map.entries_[n++] = device;
  }
  return map;
}

bool PortMap::hasEntryForm(std::string_view text) {
  // Four characters are the least: for a bare "Com" the digit test below would run over nothing
  // and succeed.
  if (text.size() < 4) return false;
  auto lower = [](char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  };
  if (lower(text[0]) != 'c' || lower(text[1]) != 'o' || lower(text[2]) != 'm') return false;
  return std::all_of(text.begin() + 3, text.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

std::optional<int> PortMap::portNumber(std::string_view entry) {
  entry = trim(entry);
  // Five characters leave room for two digits at most, so the sum below cannot overflow.
  if (entry.size() > 5 || !hasEntryForm(entry)) return std::nullopt;
  int n = 0;
  for (char c : entry.substr(3)) n = n * 10 + (c - '0');
  // A leading zero is refused even when the value fits: "Com03" gives n = 3 but is no entry.
  if (entry[3] == '0' || n < kFirstPort || n > kLastPort) return std::nullopt;
  return n;
}

std::string PortMap::entryName(int n) {
  return "Com" + std::to_string(n);
}

std::optional<PortMap> PortMap::parse(std::string_view text, std::string* error) {
  PortMap map;
  auto fail = [&](std::string message) -> std::optional<PortMap> {
    if (error) *error = std::move(message);
    return std::nullopt;
  };
  while (!trim(text).empty()) {
    const auto comma = text.find(',');
    const std::string_view item = trim(text.substr(0, comma));
    // Without a comma the rest must become empty here; npos + 1 wraps to 0, which would read the
    // same item forever.
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    if (item.empty()) continue;
    // The first "=" divides the item, so a device may contain further ones.
    const auto equals = item.find('=');
    if (equals == std::string_view::npos) {
      return fail("port map entry '" + std::string(item) + "' is not ComN=DEVICE");
    }
    const auto port = portNumber(item.substr(0, equals));
    const std::string_view device = trim(item.substr(equals + 1));
    if (!port) {
      return fail("port map entry '" + std::string(item) + "' does not name Com1 to Com32");
    }
    if (device.empty()) return fail("port map entry '" + std::string(item) + "' names no device");
    if (std::string why; isNetworkAddress(device) && !parseNetworkAddress(device, &why)) {
      return fail("port map entry '" + std::string(item) + "': " + why);
    }
    // When a port is named twice, the later device replaces the earlier.
    map.entries_[*port] = std::string(device);
  }
  return map;
}

std::string PortMap::device(int n) const {
  const auto it = entries_.find(n);
  return it == entries_.end() ? std::string{} : it->second;
}

void PortMap::set(int n, std::string device) {
  entries_[n] = std::move(device);
}

std::optional<int> PortMap::portOf(std::string_view device) const {
  for (const auto& [n, d] : entries_) {
    if (d == device) return n;
  }
  return std::nullopt;
}

std::optional<int> PortMap::freePort() const {
  for (int n = kFirstPort; n <= kLastPort; ++n) {
    if (!entries_.contains(n)) return n;
  }
  return std::nullopt;
}

void PortMap::addDevices(const std::vector<std::string>& devices) {
  for (const auto& device : devices) {
    // Each device is placed before the next is looked up, so one listed twice gets a single port.
    // With Com1=b, the list a, b adds only Com2=a.
    if (portOf(device)) continue;
    const auto free = freePort();
    if (!free) return;
    entries_[*free] = device;
  }
}

std::string PortMap::text() const {
  std::string out;
  for (const auto& [n, d] : entries_) {
    if (!out.empty()) out += ',';
    out += entryName(n) + "=" + d;
  }
  return out;
}

}  // namespace qlx
