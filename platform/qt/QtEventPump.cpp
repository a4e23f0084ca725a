#include "platform/qt/QtEventPump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cmath>

namespace qlx {

QtEventPump::QtEventPump() {
  clock_.start();
}

void QtEventPump::processEvents() {
  QCoreApplication::processEvents();
}

double QtEventPump::now() const {
  return static_cast<double>(clock_.nsecsElapsed()) * 1e-9;
}

void QtEventPump::waitUntil(double time) {
  waitFor(time, [] { return false; });
}

void QtEventPump::waitFor(double time, const std::function<bool()>& done) {
  const double remaining = time - now();
  if (remaining <= 0) {
    processEvents();
    return;
  }
  // Rounded up so the timer never fires before the time; the system's event wait sleeps until
  // it does, so a waiting exchange costs no CPU. The wait ends at the timer's own event: an
  // event loop quit from its timeout would wake the loop a second time for every wait.
  const auto wait = std::chrono::milliseconds(static_cast<long>(std::ceil(remaining * 1000.0)));
  QTimer timer;
  timer.setSingleShot(true);
  timer.setTimerType(Qt::PreciseTimer);
  timer.start(wait);
  while (timer.isActive() && !done())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace qlx
