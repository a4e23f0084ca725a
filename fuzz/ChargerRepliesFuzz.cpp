// Any bytes as the charger's replies to the status, block, run-time and readings requests, and
// as the older generation's stream in pieces: each decoder gives a value or says none, and a
// block never yields more records than its reply holds whole.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "datalog/GetDataReplies.h"
#include "datalog/LogBlocks.h"
#include "datalog/OldLogStream.h"
#include "link/HexText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string reply = qlx::toHexText(
      input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<std::size_t>(0, 200)));
  qlx::decodeLogStatus(reply);
  qlx::decodeRunTime(reply);
  qlx::decodeReadings(reply);
  if (const auto records = qlx::blockRecords(reply)) {
    if (records->size() * qlx::kRecordDigits > reply.size()) std::abort();
    for (const auto& record : *records) qlx::logRecordRow(qlx::recordNumber(record), record);
  }

  qlx::OldLogStream stream(input.ConsumeIntegralInRange(0, 50));
  while (input.remaining_bytes() > 0) {
    std::vector<std::string> rows;
    const auto piece =
        input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<std::size_t>(1, 40));
    if (!stream.add(qlx::toHexText(piece), rows)) break;
  }
  return 0;
}
