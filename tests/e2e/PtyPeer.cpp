/*
 * Plays the device at the far end of a serial line. The constructor opens both ends of a
 * pseudo-terminal and starts a worker thread, which sleeps in poll until bytes arrive, a chunk
 * falls due or the wake pipe is written to. The worker records the input, counts a request at each
 * 0x0D, queues that request's scripted chunks with their due times and writes them itself. The
 * mutex guards the script, the queue, the record and the flags. A script has to be set before the
 * requests it answers arrive.
 */
#include "tests/e2e/PtyPeer.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "link/HexText.h"

namespace qlx::test {

namespace {

using Clock = std::chrono::steady_clock;

// A flood sends this many bytes per tick: about 16 kB/s, faster than any real reply.
constexpr std::size_t kFloodBytesPerTick = 32;
constexpr auto kFloodTick = std::chrono::milliseconds(2);

}  // namespace

// Text that does not parse as hexadecimal gives a chunk of no bytes, not an error.
PtyPeer::Answer PtyPeer::reply(const std::string& hex) {
  return Answer{{Chunk{std::chrono::milliseconds(0), parseHexText(hex).value_or(Bytes{})}}};
}

PtyPeer::PtyPeer() {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    // The text is built before close, which could change errno.
    error_ = std::string("posix_openpt: ") + std::strerror(errno);
    if (master >= 0) ::close(master);
    return;
  }
  device_ = ::ptsname(master);
  // Holding a slave open keeps the master readable while the program under test has closed
  // the line; raw mode keeps the terminal from echoing or translating bytes before it opens.
  slave_ = ::open(device_.c_str(), O_RDWR | O_NOCTTY);
  termios tio{};
  if (slave_ < 0 || ::tcgetattr(slave_, &tio) != 0) {
    error_ = device_ + ": " + std::strerror(errno);
    ::close(master);
    if (slave_ >= 0) ::close(slave_);
    // Back to -1 so that vanish, called by the destructor, does not close the descriptor again.
    slave_ = -1;
    return;
  }
  ::cfmakeraw(&tio);
  ::tcsetattr(slave_, TCSANOW, &tio);
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) {
    error_ = std::string("pipe: ") + std::strerror(errno);
    ::close(master);
    ::close(slave_);
    slave_ = -1;
    return;
  }
  wakeRead_ = pipeFds[0];
  wakeWrite_ = pipeFds[1];
  // Set only after every step has succeeded, since ok() tests this member. The thread starts last
  // because serve uses master_ and wakeRead_.
  master_ = master;
  worker_ = std::thread([this] { serve(); });
}

// The worker has been joined by the time the pipe is closed, so it can no longer poll or read
// these descriptors.
PtyPeer::~PtyPeer() {
  vanish();
  if (wakeRead_ >= 0) ::close(wakeRead_);
  if (wakeWrite_ >= 0) ::close(wakeWrite_);
}

// The order matters: set the flag, wake the worker out of poll, join it, and only then close what
// it was using. A second call finds no thread to join and both descriptors at -1.
void PtyPeer::vanish() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake();
  if (worker_.joinable()) worker_.join();
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
  master_ = slave_ = -1;
}

void PtyPeer::wake() {
  // The byte stays in the pipe until it is read, so a wake sent just before the worker enters poll
  // still ends that poll.
  if (wakeWrite_ >= 0) {
    const char c = 0;
    [[maybe_unused]] const auto n = ::write(wakeWrite_, &c, 1);
  }
}

// The request count is not reset: after two requests, the next one takes answers[2] of the new
// script.
void PtyPeer::script(std::vector<Answer> answers) {
  {
    std::lock_guard lock(mutex_);
    answers_ = std::move(answers);
  }
  wake();
}

PtyPeer::Bytes PtyPeer::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

// Returns false when the bound passes first. The queue is also empty before any request has
// arrived, so a call that early returns true at once.
bool PtyPeer::waitAllSent(std::chrono::milliseconds bound) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, bound, [this] { return pending_.empty(); });
}

void PtyPeer::handleInput(Clock::time_point now) {
  std::uint8_t buffer[512];
  for (;;) {
    // The master is non-blocking, so an empty line ends the loop here instead of stalling the
    // worker.
    const auto n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return;
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
      received_.push_back(buffer[i]);
      if (buffer[i] != 0x0D) continue;
      // Counted even when no answer exists for it. Every 0x0D ends a request, so one read can hold
      // several, and they share the same start time.
      const std::size_t k = requestsSeen_++;
      if (k >= answers_.size()) continue;
      for (const auto& chunk : answers_[k].chunks)
        pending_.push_back({now + chunk.after, chunk.bytes});
      if (answers_[k].flood) flooding_ = true;
    }
    changed_.notify_all();
  }
}

void PtyPeer::sendDue(Clock::time_point now) {
  std::lock_guard lock(mutex_);
  // Chunks keep their order even when two fall due in the same pass.
  std::stable_sort(pending_.begin(), pending_.end(),
                   [](const Pending& a, const Pending& b) { return a.due < b.due; });
  while (!pending_.empty() && pending_.front().due <= now) {
    const Bytes& bytes = pending_.front().bytes;
    // A short reply always fits the terminal's buffer, so one write sends it whole.
    [[maybe_unused]] const auto n = ::write(master_, bytes.data(), bytes.size());
    pending_.erase(pending_.begin());
  }
  if (flooding_) {
    const Bytes noise(kFloodBytesPerTick, 0x55);
    // The program may stop reading; a full buffer only drops this tick's bytes.
    [[maybe_unused]] const auto n = ::write(master_, noise.data(), noise.size());
  }
  changed_.notify_all();
}

void PtyPeer::serve() {
  for (;;) {
    int timeoutMs = -1;
    {
      std::lock_guard lock(mutex_);
      if (stop_) return;
      if (flooding_) timeoutMs = static_cast<int>(kFloodTick.count());
      for (const auto& p : pending_) {
        // Rounded up, because a chunk due in 1.4 ms with a 1 ms timeout would wake the worker too
        // early. An overdue chunk is negative and becomes 0, since poll takes a negative timeout
        // as no limit.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(p.due - Clock::now());
        const int ms = static_cast<int>(std::max<long>(0, static_cast<long>(wait.count())));
        timeoutMs = timeoutMs < 0 ? ms : std::min(timeoutMs, ms);
      }
    }
    pollfd fds[2] = {{master_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    ::poll(fds, 2, timeoutMs);
    if (fds[1].revents & POLLIN) {
      char drain[64];
      // Unread wake bytes would make every later poll return at once.
      [[maybe_unused]] const auto n = ::read(wakeRead_, drain, sizeof drain);
    }
    // Taken after the sleep, so chunks that fell due meanwhile go out in this pass. So does a
    // chunk with no delay, which handleInput queues with this same time.
    const auto now = Clock::now();
    if (fds[0].revents & POLLIN) handleInput(now);
    sendDue(now);
  }
}

}  // namespace qlx::test
