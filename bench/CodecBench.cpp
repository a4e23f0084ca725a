#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "connection/ProfileReply.h"
#include "link/FutComm.h"
#include "link/HexText.h"
#include "link/Requests.h"
#include "tests/support/FakeSerialLink.h"
#include "tests/support/VirtualPump.h"

namespace qlx {
namespace {

std::string fullProfileReply() {
  std::vector<std::uint8_t> bytes(kProfileReplyBytes);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
  return toHexText(bytes);
}

// Cutting the longest reply into the store happens once per connection.
void BM_ReadProfileReply(benchmark::State& state) {
  const std::string reply = fullProfileReply();
  ProfileStore store = ProfileStore::initial();
  for (auto _ : state) {
    readProfileReply(reply, true, store);
    benchmark::DoNotOptimize(store);
  }
}
BENCHMARK(BM_ReadProfileReply);

// One exchange of the profile read on the virtual clock: the cost of polling and converting,
// without the line's own time.
void BM_ProfileExchange(benchmark::State& state) {
  test::VirtualPump pump;
  test::FakeSerialLink serial{pump};
  const test::Bytes reply = test::fromHex(fullProfileReply());
  serial.addPort(1, [&](const test::Bytes&) {
    std::vector<test::Chunk> chunks;
    for (std::size_t i = 0; i < reply.size(); i += 96) {
      chunks.push_back(
          {0.01, test::Bytes(reply.begin() + static_cast<long>(i),
                             reply.begin() + static_cast<long>(std::min(i + 96, reply.size())))});
    }
    return chunks;
  });
  serial.selectPort(1);
  ChargerLink link{serial, pump};
  for (auto _ : state) benchmark::DoNotOptimize(link.FutComm("850359AA000D"));
}
BENCHMARK(BM_ProfileExchange);

}  // namespace
}  // namespace qlx
