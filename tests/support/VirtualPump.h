#pragma once

#include <functional>
#include <map>

#include "platform/EventPump.h"

namespace qlx::test {

/// A virtual clock that advances instantly: waits jump to their end, running every event
/// scheduled before it in time order.
class VirtualPump : public EventPump {
 public:
  void processEvents() override;
  double now() const override { return now_; }
  void waitUntil(double time) override;
  /// Runs the events due up to `time` in time order, stopping after the one that makes `done`
  /// hold; the clock stays at that event's time.
  void waitFor(double time, const std::function<bool()>& done) override;

  /// Runs fn once the clock reaches the given time (during a wait or an event pass).
  void at(double time, std::function<void()> fn);
  /// Runs fn the given seconds from now.
  void after(double delay, std::function<void()> fn) { at(now_ + delay, std::move(fn)); }
  /// Number of waits so far (each poll of an exchange waits once).
  int waits() const { return waits_; }

 private:
  void runDue();

  double now_ = 0.0;
  int waits_ = 0;
  std::multimap<double, std::function<void()>> events_;
};

}  // namespace qlx::test
