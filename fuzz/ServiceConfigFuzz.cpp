// Any text as the fleet service's configuration: read or refused with its reason, never a
// fault; what is read names a broker, and chargers with a port and a name that is one topic
// level (no "/", "+" or "#" that would reach other topics).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "service/ServiceConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto config = qlx::parseServiceConfig(text, &error);
  if (!config && error.empty()) __builtin_trap();
  if (config) {
    if (config->broker.host.empty()) __builtin_trap();
    for (const auto& charger : config->chargers) {
      if (charger.port.empty() || charger.name.empty()) __builtin_trap();
      for (const char c : charger.name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!plain) __builtin_trap();
      }
    }
  }
  qlx::parseDurationSeconds(text);
  return 0;
}
