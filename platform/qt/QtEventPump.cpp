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
  const double remaining = time - now();
  if (remaining <= 0) {
    processEvents();
    return;
  }
  // Rounded up so the timer never fires before the time; the loop sleeps in the system's
  // event wait, so a waiting exchange costs no CPU.
  const auto wait = std::chrono::milliseconds(static_cast<long>(std::ceil(remaining * 1000.0)));
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  timer.start(wait);
  loop.exec();
}

}  // namespace qlx
