#pragma once

#include <functional>
#include <string>

#include "sim/Session.h"
#include "sim/Trace.h"

namespace qlx::sim {

/// Why serving ended.
enum class ServeEnd { kSignal, kEndOfInput, kVanished, kError };

/// The charger's end of a pseudo-terminal: the client opens the device (or the link to it)
/// as its serial port; bytes go out paced like a real line.
class PtyServer {
 public:
  PtyServer() = default;
  ~PtyServer();
  PtyServer(const PtyServer&) = delete;
  PtyServer& operator=(const PtyServer&) = delete;

  /// Opens the pseudo-terminal in raw mode and, if linkPath is not empty, the symlink to it.
  bool open(const std::string& linkPath, std::string& error);
  /// The path a client opens: the link if there is one, else the device.
  std::string clientPath() const { return linkPath_.empty() ? devicePath_ : linkPath_; }

  /// Serves until SIGTERM, SIGINT or SIGHUP, end of standard input (when watchStdin), the session
  /// vanishing, or an error. afterInput runs after every piece of received input.
  ServeEnd serve(Session& session, Trace& trace, int baud, bool watchStdin,
                 const std::function<void()>& afterInput);

  /// The signal that ended serve() with kSignal.
  int endSignal() const;

  /// Closes the terminal and removes the link.
  void close();

 private:
  int master_ = -1;
  int slave_ = -1;  // held open so the master never sees a hang-up between client opens
  std::string devicePath_;
  std::string linkPath_;
};

}  // namespace qlx::sim
