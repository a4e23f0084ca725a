#pragma once

#include <QSocketNotifier>
#include <QTimer>
#include <functional>
#include <memory>

namespace qlx {

/// Runs an action from the event loop as soon as a stop signal is noted (stopSignals::Catch):
/// the signal itself wakes the loop, so nothing looks for it on a timer meanwhile. Where the
/// system gives no descriptor for it, a timer looks every 50 ms instead.
class StopNotice {
 public:
  explicit StopNotice(std::function<void()> onStop);

  StopNotice(const StopNotice&) = delete;
  StopNotice& operator=(const StopNotice&) = delete;

 private:
  void noted();

  std::function<void()> onStop_;
  std::unique_ptr<QSocketNotifier> notifier_;
  QTimer fallback_;
};

}  // namespace qlx
