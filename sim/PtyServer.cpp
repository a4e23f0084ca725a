#include "sim/PtyServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>

namespace qlx::sim {

namespace {

int gSignalPipe[2] = {-1, -1};
volatile std::sig_atomic_t gSignal = 0;

void onSignal(int signal) {
  gSignal = signal;
  const char byte = 1;
  [[maybe_unused]] const auto n = write(gSignalPipe[1], &byte, 1);
}

bool installSignals() {
  if (gSignalPipe[0] < 0 && pipe(gSignalPipe) != 0) return false;
  fcntl(gSignalPipe[0], F_SETFL, O_NONBLOCK);
  fcntl(gSignalPipe[1], F_SETFL, O_NONBLOCK);
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  return true;
}

double secondsNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// How long a vanishing charger waits for the client to read its last reply.
constexpr double kDrainSeconds = 1.0;
constexpr double kHandOverSeconds = 0.1;
constexpr int kDrainPollMs = 10;
// A charger that hangs up does so this long after its last byte left, read or not.
constexpr double kHangUpSeconds = 0.05;

int unreadBytes(int fd) {
  int count = 0;
  return ioctl(fd, FIONREAD, &count) == 0 ? count : 0;
}

int millisUntil(double when, double now) {
  if (when <= now) return 0;
  return static_cast<int>(std::ceil((when - now) * 1000));
}

// A background job on a terminal must not read it (it would be stopped), so only a terminal
// we own, a pipe or a file counts as input to watch.
bool stdinWatchable() {
  if (!isatty(STDIN_FILENO)) return true;
  return tcgetpgrp(STDIN_FILENO) == getpgrp();
}

}  // namespace

PtyServer::~PtyServer() {
  close();
}

bool PtyServer::open(const std::string& linkPath, std::string& error) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
    error = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
    return false;
  }
  const char* name = ptsname(master_);
  if (name == nullptr) {
    error = std::string("ptsname: ") + std::strerror(errno);
    return false;
  }
  devicePath_ = name;
  slave_ = ::open(name, O_RDWR | O_NOCTTY);
  if (slave_ < 0) {
    error = devicePath_ + ": " + std::strerror(errno);
    return false;
  }
  // Raw on the slave side: no echo, no line editing, no CR/LF translation. The settings
  // belong to the terminal, so they hold for every client open while slave_ stays open.
  termios tio{};
  tcgetattr(slave_, &tio);
  cfmakeraw(&tio);
  cfsetispeed(&tio, B9600);
  cfsetospeed(&tio, B9600);
  tcsetattr(slave_, TCSANOW, &tio);
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);

  if (!linkPath.empty()) {
    struct stat st {};
    if (lstat(linkPath.c_str(), &st) == 0) {
      if (!S_ISLNK(st.st_mode)) {
        error = linkPath + ": exists and is not a symlink";
        return false;
      }
      unlink(linkPath.c_str());
    }
    if (symlink(devicePath_.c_str(), linkPath.c_str()) != 0) {
      error = linkPath + ": " + std::strerror(errno);
      return false;
    }
    linkPath_ = linkPath;
  }
  if (!installSignals()) {
    error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  return true;
}

int PtyServer::endSignal() const {
  return gSignal;
}

void PtyServer::close() {
  if (!linkPath_.empty()) unlink(linkPath_.c_str());
  linkPath_.clear();
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
  slave_ = master_ = -1;
}

ServeEnd PtyServer::serve(Session& session, Trace& trace, int baud, bool watchStdin,
                          const std::function<void()>& afterInput) {
  const double start = secondsNow();
  const double byteSeconds = baud > 0 ? 10.0 / baud : 0.0;  // start, 8 data, stop bit
  watchStdin = watchStdin && stdinWatchable();

  std::deque<Burst> pending;
  Bytes current;
  std::size_t sent = 0;
  double burstStart = 0;
  double lineFreeAt = start;  // when the last byte has left the line
  double idleSince = start;
  std::optional<double> vanishAt;

  while (true) {
    double now = secondsNow();
    session.tick(now);
    if (current.empty() && pending.empty()) {
      if (session.vanished()) {
        // Closing the master discards what the client has not read yet, so give it a moment.
        // The terminal hands written bytes to the reading side a little later, so an empty
        // input queue counts only after a short while.
        if (!vanishAt) vanishAt = std::max(now, lineFreeAt);
        const double waited = now - *vanishAt;
        if (session.hangsUp() && waited >= kHangUpSeconds) return ServeEnd::kVanished;
        if (waited >= kDrainSeconds || (waited >= kHandOverSeconds && unreadBytes(slave_) == 0)) {
          return ServeEnd::kVanished;
        }
      }
      for (auto& b : session.onIdle(idleSince, now)) pending.push_back(std::move(b));
    }
    if (current.empty() && !pending.empty()) {
      burstStart = std::max(now, lineFreeAt) + pending.front().gapMs / 1000;
      current = std::move(pending.front().bytes);
      pending.pop_front();
      sent = 0;
    }

    bool wantWrite = false;
    if (!current.empty() && now >= burstStart) {
      std::size_t due = current.size();
      if (byteSeconds > 0) {
        due = std::min(due, static_cast<std::size_t>((now - burstStart) / byteSeconds) + 1);
      }
      if (due > sent) {
        const auto n = write(master_, current.data() + sent, due - sent);
        if (n > 0) sent += static_cast<std::size_t>(n);
        if (n < 0 && errno != EAGAIN && errno != EINTR) return ServeEnd::kError;
        wantWrite = sent < due;
      }
      if (sent == current.size()) {
        trace.line(burstStart - start, "TX", current);
        lineFreeAt =
            byteSeconds > 0 ? burstStart + static_cast<double>(current.size()) * byteSeconds : now;
        idleSince = lineFreeAt;
        current.clear();
        continue;
      }
    }

    int timeoutMs = vanishAt ? kDrainPollMs : 1000;
    if (!current.empty() && !wantWrite) {
      timeoutMs = millisUntil(burstStart + static_cast<double>(sent) * byteSeconds, now);
    } else if (current.empty()) {
      if (const auto next = session.nextIdleEvent(idleSince)) {
        timeoutMs = std::min(timeoutMs, millisUntil(*next, now));
      }
    }

    pollfd fds[3] = {{master_, static_cast<short>(POLLIN | (wantWrite ? POLLOUT : 0)), 0},
                     {gSignalPipe[0], POLLIN, 0},
                     {watchStdin ? STDIN_FILENO : -1, POLLIN, 0}};
    if (poll(fds, 3, timeoutMs) < 0) {
      if (errno == EINTR) continue;
      return ServeEnd::kError;
    }
    if (fds[1].revents != 0) return ServeEnd::kSignal;
    if (fds[2].revents != 0) {
      char discard[256];
      const auto n = read(STDIN_FILENO, discard, sizeof discard);
      if (n <= 0) return ServeEnd::kEndOfInput;
    }
    if ((fds[0].revents & POLLIN) != 0) {
      std::uint8_t buffer[4096];
      const auto n = read(master_, buffer, sizeof buffer);
      if (n > 0) {
        now = secondsNow();
        const Bytes received(buffer, buffer + n);
        trace.line(now - start, "RX", received);
        for (auto& b : session.onReceived(buffer, static_cast<std::size_t>(n), now)) {
          pending.push_back(std::move(b));
        }
        if (current.empty()) idleSince = now;
        afterInput();
      }
    }
  }
}

}  // namespace qlx::sim
