/*
 * Runs scheduled events in time order and moves the clock straight to each one, so waits take no
 * real time. Events of equal time run in the order they were added.
 */
#include "tests/support/VirtualPump.h"

namespace qlx::test {

void VirtualPump::at(double time, std::function<void()> fn) {
  events_.emplace(time, std::move(fn));
}

void VirtualPump::runDue() {
  while (!events_.empty() && events_.begin()->first <= now_) {
    auto fn = std::move(events_.begin()->second);
    // Removed before the call because fn may itself wait: a nested pass would otherwise find the
    // event again.
    events_.erase(events_.begin());
    fn();
  }
}

void VirtualPump::processEvents() {
  runDue();
}

void VirtualPump::waitUntil(double time) {
  ++waits_;
  while (!events_.empty() && events_.begin()->first <= time) {
    if (events_.begin()->first > now_) now_ = events_.begin()->first;
    runDue();
  }
  if (time > now_) now_ = time;
}

void VirtualPump::waitFor(double time, const std::function<bool()>& done) {
  ++waits_;
  // The condition is asked between passes, so events due at the same time all run before the wait
  // stops.
  while (!done() && !events_.empty() && events_.begin()->first <= time) {
    if (events_.begin()->first > now_) now_ = events_.begin()->first;
    runDue();
  }
  if (!done() && time > now_) now_ = time;
}

}  // namespace qlx::test
