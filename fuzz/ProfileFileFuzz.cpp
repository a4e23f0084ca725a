// Any values under the keys of a profile file: read into a profile or refused with a reason,
// never a fault. The document starts as a whole file of this system's own and the input
// overwrites its values one by one, so the fuzzer reaches every key with every kind of value:
// numbers of any size (1e20, NaN, infinities), texts, nulls and other kinds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "profile/ProfileFileFormat.h"

namespace {

qlx::DocumentValue valueOf(const std::uint8_t*& data, std::size_t& size) {
  const std::uint8_t kind = *data++;
  --size;
  double number = 0;
  const std::size_t take = size < sizeof number ? size : sizeof number;
  std::memcpy(&number, data, take);
  data += take;
  size -= take;
  switch (kind % 4) {
    case 0:
      return qlx::DocumentValue::of(number);
    case 1:
      return qlx::DocumentValue::of(std::string(reinterpret_cast<const char*>(&number), take));
    case 2:
      return qlx::DocumentValue::null();
    default: {
      qlx::DocumentValue other;
      other.kind = qlx::DocumentValue::Kind::Other;
      return other;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qlx::ProfileFile file;
  file.model = "6801";
  file.nominal = "12V";
  file.profileNumber = 1;
  qlx::ProfileDocument document = qlx::profileDocument(file);
  while (size >= 2 && !document.values.empty()) {
    const std::size_t at = *data++ % document.values.size();
    --size;
    document.values[at].second = valueOf(data, size);
  }
  std::string error;
  qlx::readProfileDocument(document, error);
  return 0;
}
