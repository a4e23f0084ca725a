#pragma once

#include <QSerialPort>
#include <memory>
#include <string>

#include "platform/SerialLink.h"

namespace qlx {

/// A serial device opened the way Linux serial programs share one. Qt's serial port is given
/// the device's real path, so the UUCP lock file it writes (LCK..ttyUSB0 in /run/lock, the
/// folder /var/lock leads to) goes by the device's own name whatever name it was reached by;
/// then flock(LOCK_EX | LOCK_NB) on the open descriptor, as terminal programs take it. Both
/// end with the process however it ends: the kernel drops the flock, a lock file whose
/// process has died is taken over, and a signal that ends the program removes it first.
class DeviceClaim {
 public:
  /// Opens `port` on `device` for reading and writing; nothing, and in `result` why, when it
  /// cannot be: missing, refused for permission, or in use by another program, named with
  /// its process where the lock file or the kernel's lock table tells it.
  static std::unique_ptr<DeviceClaim> open(QSerialPort& port, const std::string& device,
                                           OpenResult& result);
  /// Gives up the claim; closing the port (before or after) releases both locks.
  ~DeviceClaim();

  DeviceClaim(const DeviceClaim&) = delete;
  DeviceClaim& operator=(const DeviceClaim&) = delete;

 private:
  explicit DeviceClaim(int signalEntry) : signalEntry_(signalEntry) {}
  int signalEntry_;
};

/// "in use by another program (PID 1234, picocom)" for the device at this real path, as far as
/// its UUCP lock file or the kernel's lock table name the holder.
std::string inUseText(const std::string& canonicalPath);

}  // namespace qlx
