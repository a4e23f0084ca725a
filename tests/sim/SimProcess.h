#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "sim/Frames.h"

namespace qlx::sim::test {

/// The real qlx-sim binary, started with arguments, and the client end of its terminal.
class SimProcess {
 public:
  /// Starts QLX_BIN_DIR/qlx-sim and reads the device path from its first output line.
  explicit SimProcess(const std::vector<std::string>& args);
  ~SimProcess();
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  /// The first output line: the path to open.
  const std::string& path() const { return path_; }
  /// Opens the path as a raw serial line; false when it cannot be opened.
  bool OpenLine();
  /// Writes bytes to the line.
  void Send(const Bytes& bytes);
  /// Reads until count bytes have come or the bound has passed.
  Bytes Receive(std::size_t count, std::chrono::milliseconds bound);
  /// Reads one byte at a time with its arrival time, until count bytes or the bound.
  std::vector<std::chrono::steady_clock::time_point> ArrivalTimes(std::size_t count,
                                                                  std::chrono::milliseconds bound);
  /// Closes the simulator's standard input.
  void CloseInput();
  /// Sends a signal to the simulator.
  void Signal(int signal);
  /// Waits for the simulator to end; its exit status, or -1 if it did not end within the bound.
  int WaitExit(std::chrono::milliseconds bound);

 private:
  int pid_ = -1;
  int input_ = -1;   // its standard input
  int output_ = -1;  // its standard output
  int line_ = -1;
  std::string path_;
  bool exited_ = false;
};

}  // namespace qlx::sim::test
