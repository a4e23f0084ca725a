// Any text as the reply to the profile request: the store is filled without a fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "connection/ProfileReply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool modelCodeKnown = (data[0] & 1) != 0;
  const std::string_view reply(reinterpret_cast<const char*>(data + 1), size - 1);
  qlx::ProfileStore store = qlx::ProfileStore::initial();
  qlx::readProfileReply(reply, modelCodeKnown, store);
  return 0;
}
