#pragma once

#include <functional>

namespace qlx {

/// The window's event loop and its monotonic clock, as the core sees them.
class EventPump {
 public:
  virtual ~EventPump() = default;

  /// Lets pending window events run, then returns.
  virtual void processEvents() = 0;
  /// Monotonic time in seconds since an arbitrary start.
  virtual double now() const = 0;
  /// Returns once now() has reached the given time, letting events run meanwhile.
  /// Implementations wait on a timer, never in a busy loop.
  virtual void waitUntil(double time) = 0;
  /// As waitUntil, but returns as soon as `done` holds, which is asked after events have run.
  virtual void waitFor(double time, const std::function<bool()>& done) {
    while (!done() && now() < time) waitUntil(time);
  }
};

}  // namespace qlx
