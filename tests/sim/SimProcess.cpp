/*
 * Starts the simulator as a child process and plays the client on its terminal. Two pipes carry
 * the child's standard input and output; the constructor reads the device path from the output,
 * and OpenLine must succeed before Send, Receive or ArrivalTimes can be used. Waiting goes through
 * poll against a fixed deadline, so a silent simulator ends a read with fewer bytes. WaitExit and
 * the destructor share exited_, which keeps a process that was already collected from being
 * signalled again.
 */
#include "SimProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace qlx::sim::test {

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative timeout as waiting without end. Zero makes it look
// once and return.
int MillisLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

SimProcess::SimProcess(const std::vector<std::string>& args) {
  const char* dir = std::getenv("QLX_BIN_DIR");
  const std::string binary = dir != nullptr ? std::string(dir) + "/qlx-sim" : QLX_SIM_BINARY;
  int in[2];
  int out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    // The child must drop its copy of in[1] in particular: while it held a write end of its own
    // input, it would never see the end of input after CloseInput.
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and buffered output inherited
    // from the test program.
    _exit(127);
  }
  close(in[0]);
  // With this end still open here, the output pipe would never report its end and WaitExit would
  // run into its bound.
  close(out[1]);
  input_ = in[1];
  output_ = out[0];
  // The first line, read with a bound.
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  // Ends at the newline, at the deadline or when the child closes its output; a child that prints
  // nothing leaves the path empty.
  while (path_.empty() || path_.back() != '\n') {
    pollfd fd{output_, POLLIN, 0};
    if (poll(&fd, 1, MillisLeft(deadline)) <= 0) break;
    char c = 0;
    if (read(output_, &c, 1) != 1) break;
    path_ += c;
  }
  if (!path_.empty() && path_.back() == '\n') path_.pop_back();
}

SimProcess::~SimProcess() {
  if (line_ >= 0) close(line_);
  if (input_ >= 0) close(input_);
  if (pid_ > 0 && !exited_) {
    // The kill is followed by waitpid so that no zombie process stays behind.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (output_ >= 0) close(output_);
}

bool SimProcess::OpenLine() {
  line_ = open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (line_ < 0) return false;
  termios tio{};
  tcgetattr(line_, &tio);
  // Raw mode keeps the terminal from echoing, from holding bytes back until a line is complete,
  // and from turning the end byte 0x0D, a carriage return, into a newline.
  cfmakeraw(&tio);
  tcsetattr(line_, TCSANOW, &tio);
  return true;
}

void SimProcess::Send(const Bytes& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const auto n = write(line_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

Bytes SimProcess::Receive(std::size_t count, std::chrono::milliseconds bound) {
  Bytes out;
  const auto deadline = Clock::now() + bound;
  while (out.size() < count) {
    pollfd fd{line_, POLLIN, 0};
    if (poll(&fd, 1, MillisLeft(deadline)) <= 0) break;
    std::uint8_t buffer[4096];
    // Asking for no more than is still missing leaves later bytes queued for the next call.
    const auto n = read(line_, buffer, std::min(sizeof buffer, count - out.size()));
    if (n <= 0) break;
    out.insert(out.end(), buffer, buffer + n);
  }
  return out;
}

std::vector<Clock::time_point> SimProcess::ArrivalTimes(std::size_t count,
                                                        std::chrono::milliseconds bound) {
  std::vector<Clock::time_point> times;
  const auto deadline = Clock::now() + bound;
  while (times.size() < count) {
    pollfd fd{line_, POLLIN, 0};
    if (poll(&fd, 1, MillisLeft(deadline)) <= 0) break;
    std::uint8_t byte = 0;
    if (read(line_, &byte, 1) != 1) break;
    times.push_back(Clock::now());
  }
  return times;
}

void SimProcess::CloseInput() {
  if (input_ >= 0) close(input_);
  // Marks it closed, so the destructor does not close a descriptor number that may belong to
  // something else by then.
  input_ = -1;
}

void SimProcess::Signal(int signal) {
  if (pid_ > 0 && !exited_) kill(pid_, signal);
}

int SimProcess::WaitExit(std::chrono::milliseconds bound) {
  // The output pipe reports a hang-up once the process has gone.
  const auto deadline = Clock::now() + bound;
  while (true) {
    pollfd fd{output_, POLLIN, 0};
    if (poll(&fd, 1, MillisLeft(deadline)) <= 0) return -1;
    char discard[256];
    if (read(output_, discard, sizeof discard) <= 0) break;
  }
  int status = 0;
  if (waitpid(pid_, &status, 0) != pid_) return -1;
  exited_ = true;
  // Death by a signal is reported as a shell does it: SIGTERM is 15, so 128 + 15 gives 143.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace qlx::sim::test
