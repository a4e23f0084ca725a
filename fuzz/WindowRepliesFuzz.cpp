// A charger that answers every request with whatever the input holds: connecting, reading
// the run time and the readings and downloading the log end without a fault or a hang.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

#include "tests/support/WindowRig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  qlx::test::WindowRig rig;
  rig.serial.addPort(1, [&input](const qlx::test::Bytes&) {
    std::vector<qlx::test::Chunk> reply;
    const int chunks = input.ConsumeIntegralInRange(0, 3);
    for (int i = 0; i < chunks; ++i) {
      const double delay = input.ConsumeIntegralInRange(0, 40) / 100.0;
      reply.push_back({delay, input.ConsumeBytes<std::uint8_t>(
                                  input.ConsumeIntegralInRange<std::size_t>(0, 900))});
    }
    return reply;
  });
  rig.window.Form_Load();
  rig.window.getData().CmdGetOK_Click(0);
  rig.window.getData().CmdGetOK_Click(1);
  rig.window.getData().CmdGetOK_Click(2);
  return 0;
}
