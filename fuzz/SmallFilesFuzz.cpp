// Any text as a port map and as a line of the language files: parsed or refused, never a
// fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/PortMap.h"
#include "shell/LanguageList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (const auto map = qlx::PortMap::parse(text, &error)) map->text();
  qlx::firstField(text);
  return 0;
}
