#pragma once

#include <QElapsedTimer>

#include "platform/EventPump.h"

namespace qlx {

/// The Qt event loop and a monotonic clock; needs a QCoreApplication.
class QtEventPump : public EventPump {
 public:
  /// Starts the clock at zero.
  QtEventPump();

  /// Runs QCoreApplication::processEvents once.
  void processEvents() override;
  /// Seconds since construction, from a monotonic timer.
  double now() const override;
  /// Lets events run, sleeping in the system's event wait, until a precise single-shot timer
  /// for the remaining time fires.
  void waitUntil(double time) override;
  /// As waitUntil, ending also once `done` holds after a pass of events.
  void waitFor(double time, const std::function<bool()>& done) override;

 private:
  QElapsedTimer clock_;
};

}  // namespace qlx
