#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <string>

namespace qlx::test {

inline constexpr int kSimulatorStartMs = 10000;

inline QString simulatorPath() {
  const char* dir = std::getenv("QLX_BIN_DIR");
  return QString::fromLocal8Bit(dir ? dir : ".") + QStringLiteral("/qlx-sim");
}

/// The simulated charger on a pseudo-terminal, served until its standard input closes.
class Simulator {
 public:
  /// Starts the simulator; device() is empty when it did not come up.
  explicit Simulator(const QStringList& arguments) {
    process_.start(simulatorPath(), arguments);
    if (!process_.waitForStarted(kSimulatorStartMs)) return;
    QElapsedTimer clock;
    clock.start();
    while (!process_.canReadLine() && clock.elapsed() < kSimulatorStartMs) {
      process_.waitForReadyRead(100);
    }
    device_ = QString::fromLocal8Bit(process_.readLine()).trimmed().toStdString();
  }
  ~Simulator() {
    process_.closeWriteChannel();
    if (!process_.waitForFinished(5000)) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  const std::string& device() const { return device_; }

 private:
  QProcess process_;
  std::string device_;
};

}  // namespace qlx::test
