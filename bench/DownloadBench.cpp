#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <string>

#include "datalog/LogBlocks.h"
#include "link/Frame.h"
#include "link/FutComm.h"
#include "link/Requests.h"
#include "platform/PortMap.h"
#include "platform/qt/QtEventPump.h"
#include "platform/qt/QtSerialLink.h"
#include "tests/support/ProcessCpu.h"

namespace qlx {
namespace {

// Bytes a 9600 baud 8N1 line carries in a second: ten bits a byte.
constexpr double kLineBytesPerSecond = 960.0;
// What the quiet polls add to every normal exchange at most.
constexpr double kQuietSecondsPerExchange =
    ChargerLink::kIdleLimitPolls * ChargerLink::kPollIntervalSeconds;

// qlx-sim from the build's bin folder (or QLX_BIN_DIR), pacing at 9600 baud, its log held still
// and every byte both ways traced.
class TracedCharger {
 public:
  TracedCharger(int records, bool wrapped) {
    if (!dir_.isValid()) return;
    QString bin = qEnvironmentVariable("QLX_BIN_DIR");
    if (bin.isEmpty()) bin = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    QStringList args{QStringLiteral("--hold-time"), QStringLiteral("--records"),
                     QString::number(records), QStringLiteral("--trace"), tracePath()};
    if (wrapped) args << QStringLiteral("--wrap");
    process_.start(QDir(bin).filePath(QStringLiteral("qlx-sim")), args);
    if (!process_.waitForStarted(10000)) return;
    while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
    }
    if (process_.canReadLine()) device_ = process_.readLine().trimmed().toStdString();
  }
  ~TracedCharger() {
    // It ends when its standard input closes.
    process_.closeWriteChannel();
    if (!process_.waitForFinished(5000)) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }
  const std::string& device() const { return device_; }
  // Bytes both ways and replies so far, from the trace: "SECONDS RX|TX HEX" a line.
  std::pair<double, double> bytesAndReplies() const {
    QFile trace(tracePath());
    double bytes = 0;
    double replies = 0;
    if (!trace.open(QIODevice::ReadOnly)) return {0, 0};
    while (!trace.atEnd()) {
      const QList<QByteArray> fields = trace.readLine().trimmed().split(' ');
      if (fields.size() != 3) continue;
      bytes += static_cast<double>(fields[2].size()) / 2;
      if (fields[1] == "TX") ++replies;
    }
    return {bytes, replies};
  }

 private:
  QString tracePath() const { return dir_.filePath(QStringLiteral("trace")); }

  QTemporaryDir dir_;
  QProcess process_;
  std::string device_;
};

// The log download's exchanges as the Get Data page makes them (status, then every block of the
// plan), straight on ChargerLink over the Qt serial line; the records that came back.
int download(ChargerLink& link) {
  const std::string status = link.FutComm(kLogStatusRequest);
  const LogStatus log = decodeLogStatus(status);
  int records = 0;
  for (const LogBlock& block : logBlockPlan(log.count, log.wrapped)) {
    const auto found = blockRecords(link.FutComm(logBlockRequest(block.first, block.last)));
    if (found) records += static_cast<int>(found->size());
  }
  return records;
}

// Arguments: records (with wrap: the latest place), wrapped, fast exchanges. Reports the time
// over the wire-time bound (bytes both ways at 960 a second) and, for normal exchanges, over
// their own floor (the wire time plus 20 quiet polls of 10 ms an exchange).
void BM_LogDownloadFromTheSimulator(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const bool wrapped = state.range(1) != 0;
  const bool fast = state.range(2) != 0;
  TracedCharger charger(count, wrapped);
  if (charger.device().empty()) {
    state.SkipWithError("qlx-sim did not start (build it, or set QLX_BIN_DIR)");
    return;
  }
  PortMap map;
  map.set(1, charger.device());
  QtSerialLink serial(map);
  QtEventPump pump;
  ChargerLink link(serial, pump);
  link.setFastExchanges(fast);
  serial.selectPort(1);
  const int expected = wrapped ? kLogPlaces - 1 : count;

  double seconds = 0;
  double cpu = 0;
  for (auto _ : state) {
    const double wallBefore = pump.now();
    const double cpuBefore = test::processCpuSeconds();
    const int records = download(link);
    seconds += pump.now() - wallBefore;
    cpu += test::processCpuSeconds() - cpuBefore;
    if (records != expected) {
      state.SkipWithError(
          ("got " + std::to_string(records) + " of " + std::to_string(expected) + " records")
              .c_str());
      return;
    }
  }
  serial.close();
  const auto iterations = static_cast<double>(state.iterations());
  const auto [bytes, replies] = charger.bytesAndReplies();
  const double wire = bytes / iterations / kLineBytesPerSecond;
  const double perDownload = seconds / iterations;
  state.counters["records"] = expected;
  state.counters["exchanges"] = replies / iterations;
  state.counters["bytes"] = bytes / iterations;
  state.counters["wire_s"] = wire;
  state.counters["x_wire"] = perDownload / wire;
  state.counters["x_floor"] =
      perDownload / (wire + kQuietSecondsPerExchange * replies / iterations);
  state.counters["cpu_per_s"] = cpu / seconds;
}
BENCHMARK(BM_LogDownloadFromTheSimulator)
    ->ArgNames({"records", "wrap", "fast"})
    ->Args({500, 0, 0})
    ->Args({500, 0, 1})
    ->Args({100, 1, 1})
    ->Args({100, 1, 0})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace qlx
