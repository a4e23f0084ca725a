#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "link/FutComm.h"
#include "platform/PortMap.h"
#include "platform/qt/QtEventPump.h"
#include "platform/qt/QtSerialLink.h"
#include "tests/e2e/PtyPeer.h"

namespace qlx {
namespace {

// The Qt serial line and event loop on port 1, the peer's end of a pseudo-terminal.
struct PtyLine {
  explicit PtyLine(const test::PtyPeer& peer) : serial(mapOf(peer)), link(serial, pump) {
    serial.selectPort(1);
    serial.applySettings();
  }
  ~PtyLine() { serial.close(); }
  static PortMap mapOf(const test::PtyPeer& peer) {
    PortMap map;
    map.set(1, peer.device());
    return map;
  }
  QtSerialLink serial;
  QtEventPump pump;
  ChargerLink link;
};

// An exchange waits on the event loop's timers: a port without a charger costs about 0.2 s of
// wall time and next to no CPU time. Compare the "Time" and "CPU" columns.
void BM_UnansweredExchangeOverAPty(benchmark::State& state) {
  test::PtyPeer peer;
  if (!peer.ok()) {
    state.SkipWithError(peer.error().c_str());
    return;
  }
  PtyLine line(peer);
  for (auto _ : state) benchmark::DoNotOptimize(line.link.FutComm("850357AA000D"));
}
BENCHMARK(BM_UnansweredExchangeOverAPty)->Unit(benchmark::kMillisecond)->Iterations(10);

// An answered request: the reply time plus what is left of the quiet polls.
void BM_AnsweredExchangeOverAPty(benchmark::State& state) {
  test::PtyPeer peer;
  if (!peer.ok()) {
    state.SkipWithError(peer.error().c_str());
    return;
  }
  std::vector<test::PtyPeer::Answer> answers(200, test::PtyPeer::reply("8504601A910F0D"));
  peer.script(answers);
  PtyLine line(peer);
  for (auto _ : state) benchmark::DoNotOptimize(line.link.FutComm("850350AA000D"));
}
BENCHMARK(BM_AnsweredExchangeOverAPty)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace qlx

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
