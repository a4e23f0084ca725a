// Any file as a saved log's text: the reader splits it without a fault, and what the writer
// writes of those fields reads back as the same fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "datalog/CsvLog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto fields = qlx::csvFields(text);
  for (const auto& field : fields) {
    // A field with a line end in it cannot be one line of the file.
    if (field.find_first_of("\r\n") != std::string::npos) return 0;
  }
  // A line of one empty field is an empty line, which holds no field.
  if (fields.empty() || (fields.size() == 1 && fields.front().empty())) return 0;
  if (qlx::csvFields(qlx::csvLine(fields)) != fields) std::abort();
  return 0;
}
