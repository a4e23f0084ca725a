/*
 * Passes TCP data between a client and a loopback target, holding each piece for a random time so
 * that a test sees network-like jitter. The constructor binds a listener and starts a thread in
 * serve(), which takes one client at a time and connects it to the target. Two DelayedPipe objects
 * then carry the two directions, each with a reading and a writing thread joined by a locked
 * queue. A connection is over once both directions have ended, and then both sockets are closed.
 */
#include "tests/e2e/DelayRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <random>
#include <vector>

namespace qlx {

namespace {

using Clock = std::chrono::steady_clock;

// One direction: a reader that stamps each piece with when it may leave, and a writer that
// sends it then. Pieces leave in the order they came.
class DelayedPipe {
 public:
  DelayedPipe(int from, int to, unsigned seed) : from_(from), to_(to), random_(seed) {}

  // Returns when from_ ends or fails and the writer has drained the queue, so the caller may close
  // the descriptors afterwards.
  void run() {
    std::thread writer([this] { write(); });
    std::vector<char> buffer(4096);
    Clock::time_point last = Clock::now();
    for (;;) {
      const ssize_t got = ::read(from_, buffer.data(), buffer.size());
      if (got <= 0) break;
      const auto delay = std::chrono::milliseconds(
          std::uniform_int_distribution<int>(0, DelayRelay::kMaxDelayMs)(random_));
      // A piece is never due before the one ahead of it. With one read at 0 ms and delayed 40, a
      // second read at 5 ms and delayed 10 would be due at 15, and is raised to 40.
      last = std::max(last, Clock::now() + delay);
      std::lock_guard lock(mutex_);
      pieces_.push_back({last, std::vector<char>(buffer.begin(), buffer.begin() + got)});
      ready_.notify_one();
    }
    {
      std::lock_guard lock(mutex_);
      ended_ = true;
      ready_.notify_one();
    }
    writer.join();
  }

 private:
  struct Piece {
    Clock::time_point due;
    std::vector<char> bytes;
  };

  void write() {
    std::unique_lock lock(mutex_);
    for (;;) {
      ready_.wait(lock, [this] { return ended_ || !pieces_.empty(); });
      // The wait is over and nothing is queued, so ended_ must be set. Testing the queue rather
      // than ended_ lets pieces still waiting go out first.
      if (pieces_.empty()) break;
      Piece piece = std::move(pieces_.front());
      pieces_.pop_front();
      // Sleeping and sending happen without the lock, so the reader can go on stamping arrivals
      // meanwhile.
      lock.unlock();
      std::this_thread::sleep_until(piece.due);
      if (::send(to_, piece.bytes.data(), piece.bytes.size(), MSG_NOSIGNAL) < 0) {
        lock.lock();
        break;
      }
      lock.lock();
    }
    // The far side learns of the end once everything before it has gone.
    ::shutdown(to_, SHUT_WR);
  }

  int from_;
  int to_;
  std::mt19937 random_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Piece> pieces_;
  bool ended_ = false;
};

// Returns a connected descriptor that the caller must close, or -1.
int connectTo(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Turns off Nagle's algorithm, which could hold small pieces back beyond the chosen delay.
void noDelay(int fd) {
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

}  // namespace

DelayRelay::DelayRelay(std::uint16_t target) : target_(target) {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      ::listen(listener_, 4) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    return;
  }
  // Reached only when the socket listens; otherwise port_ stays 0 and no thread starts.
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { serve(); });
}

// The thread is joined before the listener closes, because serve() polls it. stopping_ is read
// between clients, so the join lasts until a client being served has finished.
DelayRelay::~DelayRelay() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) ::close(listener_);
}

void DelayRelay::serve() {
  unsigned seed = 1;
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    // Looks at stopping_ a few times a second while no client comes.
    if (::poll(&waiting, 1, 100) <= 0) continue;
    const int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    const int server = connectTo(target_);
    if (server < 0) {
      ::close(client);
      continue;
    }
    noDelay(client);
    noDelay(server);
    // Seeds count up from 1: the first client gets 1 and 2, the second 3 and 4, so the drawn
    // delays repeat from run to run.
    DelayedPipe up(client, server, seed++);
    DelayedPipe down(server, client, seed++);
    std::thread upThread([&up] { up.run(); });
    down.run();
    upThread.join();
    ::close(client);
    ::close(server);
  }
}

}  // namespace qlx
