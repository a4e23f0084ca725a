#pragma once

#include <QLockFile>
#include <memory>
#include <string>

namespace qlx {

/// An exclusive claim on a serial device for this process, taken by the device's canonical
/// path, so that two names of one device (a symbolic link, /dev/serial/by-id/…) are one claim.
/// The lock file records the holder's process id; a holder that has died leaves a stale lock,
/// which the next claim takes over.
class DeviceLock {
 public:
  /// Claims the device behind `path`; nothing, and in `why` which program holds it, when
  /// another process has claimed it. A path that leads to no file needs no claim: the open
  /// that follows reports it missing.
  static std::unique_ptr<DeviceLock> take(const std::string& path, std::string* why);

  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  explicit DeviceLock(const QString& file) : file_(file) {}
  QLockFile file_;
};

}  // namespace qlx
