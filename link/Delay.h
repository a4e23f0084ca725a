#pragma once

namespace qlx {

class EventPump;

/// Returns once at least the given seconds have passed on the monotonic clock, letting
/// window events run meanwhile.
void Delay(EventPump& pump, double seconds);

}  // namespace qlx
