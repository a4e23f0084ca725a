#pragma once

#include <string>

namespace qlx {

/// The signals that end a program from outside (SIGINT, SIGTERM, SIGHUP), handled so that what
/// the program made for the moment (a temporary folder, a device's lock file) does not outlive
/// it. By default a signal removes those paths and then ends the program by the same signal,
/// so its parent sees it ended by signal N (a shell's 128+N). While a Catch is held, a signal
/// is only noted: the work in progress polls received() and ends itself, as Ctrl-C ends a
/// download with the records kept.
namespace stopSignals {

/// Installs the handlers; once, before anything is made.
void install();
/// The signal received, or 0 when none has come.
int received();

/// While one exists, a first signal is noted and nothing is removed or ended; a second one
/// ends the program as without it.
class Catch {
 public:
  Catch();
  ~Catch();
  Catch(const Catch&) = delete;
  Catch& operator=(const Catch&) = delete;
};

/// A descriptor that becomes readable when a Catch notes a signal, so an event loop can act on
/// it at once instead of looking at received() on a timer; made at the first call, -1 when the
/// system refuses it. Reading it empty is the caller's part.
int noticeDescriptor();

/// A path removed should a signal end the program: a file, or a folder together with the
/// files directly in it. Handed back as a number for forget(); -1 when the table is full. Any
/// thread may call it and forget(), as the service's charger threads open their devices at once.
int removeOnSignal(const std::string& path);
/// The path of removeOnSignal's number is no longer removed (it is gone, or kept on purpose).
void forget(int entry);

}  // namespace stopSignals

}  // namespace qlx
