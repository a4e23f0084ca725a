#pragma once

#include <QThread>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include "datalog/LiveSample.h"
#include "service/ServiceConfig.h"

class QObject;

namespace qlx {

/// What one poll of a charger found.
struct PollReport {
  bool online = false;  ///< the charger answered
  LiveSample sample;
};

/// What a scheduled log download brought, as the JSON of the log topic.
struct LogReport {
  std::string json;
};

/// One charger on its own line and its own thread: the window model over the charger's port,
/// connected at start and again whenever the charger was lost, polled each interval with the
/// two buttons of the Get Data page, and its log downloaded on the schedule. It only reads
/// from the charger. The reports are made on this thread; the callbacks hand them on.
class ChargerThread : public QThread {
 public:
  using PollCallback = std::function<void(const PollReport&)>;
  using LogCallback = std::function<void(const LogReport&)>;

  /// archivePath: the SQLite archive the charger's downloads are merged into, its own.
  ChargerThread(ChargerConfig config, std::string archivePath, PollCallback polled,
                LogCallback logged);
  ~ChargerThread() override;

  const ChargerConfig& config() const { return config_; }
  /// Asks the thread to end after the exchange under way (a download stops there); returns at
  /// once, wait() then waits for it.
  void stop();

 protected:
  void run() override;

 private:
  ChargerConfig config_;
  std::string archivePath_;
  PollCallback polled_;
  LogCallback logged_;
  // The object on this thread that stop() posts to; null before run() makes it and after.
  std::mutex contextMutex_;
  QObject* context_ = nullptr;
  std::function<void()> stopHere_;
  std::atomic<bool> stopping_{false};
};

}  // namespace qlx
