#include "link/Delay.h"

#include "platform/EventPump.h"

namespace qlx {

void Delay(EventPump& pump, double seconds) {
  const double until = pump.now() + seconds;
  // waitUntil sleeps on a timer; the loop only guards against an early wake-up.
  while (pump.now() < until) pump.waitUntil(until);
}

}  // namespace qlx
