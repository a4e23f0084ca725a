/*
 * Carries signals into the event loop: onSignal writes the number as one byte to pipeEnds[0], and
 * the notifier on pipeEnds[1] has readSignal pass it to handler_. The ends are file-wide because a
 * signal handler gets no object.
 */
#include "service/SignalPipe.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

namespace qlx {

namespace {

int pipeEnds[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void onSignal(int signal) {
  // write() may change errno, which the interrupted code may be about to read.
  const int saved = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  // Nothing else is safe in a signal handler; a full pipe drops a repeated signal.
  [[maybe_unused]] const auto written = ::write(pipeEnds[0], &number, 1);
  errno = saved;
}

}  // namespace

SignalPipe::SignalPipe(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pipeEnds) != 0) return;
  notifier_ = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
  QObject::connect(notifier_, &QSocketNotifier::activated, this, &SignalPipe::readSignal);
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  // Comes last, so that onSignal finds the socket pair open.
  for (int s : kSignals) ::sigaction(s, &action, nullptr);
}

SignalPipe::~SignalPipe() {
  // Done before the ends close, so that a later signal is not written to a closed descriptor.
  for (int s : kSignals) ::signal(s, SIG_DFL);
  delete notifier_;
  for (int& end : pipeEnds) {
    if (end >= 0) ::close(end);
    end = -1;
  }
}

void SignalPipe::readSignal() {
  unsigned char number = 0;
  while (::read(pipeEnds[1], &number, 1) == 1) handler_(number);
}

}  // namespace qlx
