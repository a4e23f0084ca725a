#pragma once

#include <memory>
#include <string>

#include "platform/Platform.h"
#include "platform/PortMap.h"

namespace qlx {

class Files;
class QtEventPump;
class QtPortProbe;
class QtProfileFiles;
class QtSerialLink;
class QtTextFiles;
class SqliteArchive;
class SystemCalendar;

/// The system's side of the window model, assembled in one place for every program that
/// makes one: the serial line over a port map, the Qt event loop and clock, the program's
/// small files, the log files, profile files and the copies kept before a write, the
/// calendar, the ports asked together at start-up and the log archive. The program adds its
/// message boxes and, where it draws, the chart surface and the printer. Needs a
/// QCoreApplication.
class QtPlatform {
 public:
  struct Options {
    /// A map read from the system takes in adapters plugged in later, at a rescan.
    bool mapFollowsSystem = false;
    /// Start-up asks every listed port at once; without, one after the other on the line.
    bool portsAtOnce = true;
    /// Profile files and the copies before a write; without them nothing is written.
    bool profileFiles = true;
    /// The program's small files where an installed program keeps them (`programFiles`);
    /// without, in the program's own folder.
    bool installedFiles = true;
    /// The archive file; empty for the user's (`archiveLocation`).
    std::string archivePath{};
  };

  explicit QtPlatform(PortMap map) : QtPlatform(std::move(map), Options{}) {}
  QtPlatform(PortMap map, Options options);
  ~QtPlatform();

  QtPlatform(const QtPlatform&) = delete;
  QtPlatform& operator=(const QtPlatform&) = delete;

  QtSerialLink& serial() { return *serial_; }
  QtEventPump& pump() { return *pump_; }
  /// Null when the options leave profile files out.
  QtProfileFiles* profileFiles() { return profileFiles_.get(); }
  SqliteArchive& archive() { return *archive_; }

  /// Puts a new serial line in place over a map that holds only port n, with the device that
  /// stands there now: a window model made afterwards lists that port alone. What used the
  /// earlier line must be made again.
  void confineToPort(int n);

  /// The window model's platform: these pieces with the program's message boxes and, where it
  /// draws, its chart surface and printer. Made once; the pieces live as long as this object.
  Platform platform(Dialogs& dialogs, Surface* chartSurface = nullptr, Printer* printer = nullptr);

 private:
  Options options_;
  std::unique_ptr<QtSerialLink> serial_;
  std::unique_ptr<QtEventPump> pump_;
  std::unique_ptr<Files> files_;
  std::unique_ptr<QtTextFiles> textFiles_;
  std::unique_ptr<QtProfileFiles> profileFiles_;
  std::unique_ptr<SystemCalendar> calendar_;
  std::unique_ptr<QtPortProbe> probe_;
  std::unique_ptr<SqliteArchive> archive_;
};

}  // namespace qlx
