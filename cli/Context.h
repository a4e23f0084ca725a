#pragma once

#include <memory>
#include <optional>
#include <string>

#include "cli/CommandLine.h"
#include "link/FutComm.h"
#include "platform/EventPump.h"
#include "platform/PortMap.h"
#include "platform/SerialLink.h"

namespace qlx {

class ConsoleDialogs;
class FrmMain;
class Printer;
class QtPlatform;
class QtProfileFiles;
class SqliteArchive;
class Surface;

/// What a command works with: the port map in force, the serial line with the --port
/// selected, the event pump and the charger link over them.
class Context {
 public:
  /// Resolves the port map and --port and selects that port; nothing and a one-line message
  /// when either is bad. Needs a QCoreApplication.
  static std::unique_ptr<Context> create(const GlobalOptions& options, std::string* error);
  /// A context for work on saved files: no serial device is listed or opened.
  static std::unique_ptr<Context> offline();
  ~Context();

  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  /// The map in force, with a --port device path placed in it.
  const PortMap& portMap() const;
  /// True with --quiet: no progress on standard error.
  bool quiet() const { return quiet_; }
  /// The port number --port names, or nothing without --port.
  std::optional<int> port() const { return port_; }
  /// The port as the user named it: "Com3 (/dev/pts/7)" for an entry of the map, the path
  /// alone for a device given by its path; for messages.
  std::string portName() const;

  /// The serial line, closed, with the --port selected and the line settings applied.
  SerialLink& serial();
  /// The Qt event loop and clock.
  EventPump& pump();
  /// The exchange over serial() and pump().
  ChargerLink& link() { return *link_; }

  /// The window model on this line, made at the first call with the chart surface and printer
  /// given then (none by default); its log files and calendar are the system's. With --port
  /// its start-up sees only that port, so it connects there; without, it scans the whole map
  /// as the window does.
  FrmMain& window(Surface* chartSurface = nullptr, Printer* printer = nullptr);
  /// Profile files, and the copies kept before a write in the user's data folder.
  QtProfileFiles& profileFiles();
  /// The user's log archive, which every download is merged into.
  SqliteArchive& archive();
  /// The message boxes the window model has shown.
  ConsoleDialogs& dialogs();

 private:
  Context() = default;

  std::unique_ptr<QtPlatform> qt_;
  std::unique_ptr<ChargerLink> link_;
  std::unique_ptr<ConsoleDialogs> dialogs_;
  std::unique_ptr<FrmMain> window_;
  std::optional<int> port_;
  bool fast_ = false;
  bool quiet_ = false;
  bool portByPath_ = false;
};

}  // namespace qlx
