#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qlx::test {

/// The far end of a pseudo-terminal: serves scripted answers to requests and records every
/// byte it receives. The program under test opens device() as its serial line.
class PtyPeer {
 public:
  using Bytes = std::vector<std::uint8_t>;

  /// Bytes sent a given time after the request's end byte arrived.
  struct Chunk {
    std::chrono::milliseconds after;
    Bytes bytes;
  };
  /// The whole answer to one request: chunks in order, or an endless stream of bytes.
  struct Answer {
    std::vector<Chunk> chunks;
    bool flood = false;
  };

  /// An answer of one chunk sent at once, given as hexadecimal text.
  static Answer reply(const std::string& hex);

  /// Opens the pty and starts serving; check ok() before use.
  PtyPeer();
  /// Stops serving and closes the pty.
  ~PtyPeer();

  PtyPeer(const PtyPeer&) = delete;
  PtyPeer& operator=(const PtyPeer&) = delete;

  /// True when the pty is open and served.
  bool ok() const { return master_ >= 0; }
  /// Why the pty could not be opened.
  const std::string& error() const { return error_; }
  /// The path of the device the program under test opens.
  const std::string& device() const { return device_; }

  /// Answers the k-th request (ended by a 0x0D byte) with answers[k]; later ones get none.
  void script(std::vector<Answer> answers);
  /// Every byte received so far, in arrival order.
  Bytes received() const;
  /// Waits until every chunk of the requests answered so far has been written.
  bool waitAllSent(std::chrono::milliseconds bound);
  /// Closes the pty as a pulled adapter would: the device disappears under the open line.
  void vanish();

 private:
  void serve();
  void wake();
  void handleInput(std::chrono::steady_clock::time_point now);
  void sendDue(std::chrono::steady_clock::time_point now);

  struct Pending {
    std::chrono::steady_clock::time_point due;
    Bytes bytes;
  };

  int master_ = -1;
  int slave_ = -1;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  std::string device_;
  std::string error_;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Answer> answers_;
  std::size_t requestsSeen_ = 0;
  std::vector<Pending> pending_;
  bool flooding_ = false;
  bool stop_ = false;
  Bytes received_;
  std::thread worker_;
};

}  // namespace qlx::test
