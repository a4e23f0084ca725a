#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace qlx {

/// A TCP relay on a free loopback port to a loopback target that holds every piece of data it
/// passes, each way, for a random 0 to 50 ms (in order, as a network with jitter does). One
/// client at a time; runs on threads of its own, so it relays while the test waits for a
/// program.
class DelayRelay {
 public:
  static constexpr int kMaxDelayMs = 50;

  explicit DelayRelay(std::uint16_t target);
  ~DelayRelay();
  DelayRelay(const DelayRelay&) = delete;
  DelayRelay& operator=(const DelayRelay&) = delete;

  /// The port it listens on; 0 when it could not.
  std::uint16_t port() const { return port_; }

 private:
  void serve();

  std::uint16_t target_;
  std::uint16_t port_ = 0;
  int listener_ = -1;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace qlx
