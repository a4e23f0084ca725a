/*
 * Builds the Qt and SQLite pieces a window model needs, owns them, and hands them out as a
 * Platform of references and pointers that stay owned here. The probe is made at the first
 * platform() call and refers to the serial line of that moment, so confineToPort belongs before
 * that call.
 */
#include "platform/qt/QtPlatform.h"

#include "platform/Calendar.h"
#include "platform/qt/ArchiveLocation.h"
#include "platform/qt/ProgramFiles.h"
#include "platform/qt/QtEventPump.h"
#include "platform/qt/QtFiles.h"
#include "platform/qt/QtPortProbe.h"
#include "platform/qt/QtProfileFiles.h"
#include "platform/qt/QtSerialLink.h"
#include "platform/qt/QtTextFiles.h"
#include "platform/sqlite/SqliteArchive.h"

namespace qlx {

QtPlatform::QtPlatform(PortMap map, Options options)
    : options_(std::move(options)),
      serial_(std::make_unique<QtSerialLink>(std::move(map), options_.mapFollowsSystem)),
      pump_(std::make_unique<QtEventPump>()),
      textFiles_(std::make_unique<QtTextFiles>()),
      calendar_(std::make_unique<SystemCalendar>()),
      archive_(std::make_unique<SqliteArchive>(
          options_.archivePath.empty() ? archiveLocation() : options_.archivePath)) {
  // Installed, the language files come from the data folder and the choice goes to the
  // user's config folder; nothing is written beside the program.
  files_ = options_.installedFiles ? programFiles() : std::make_unique<QtFiles>();
  if (options_.profileFiles) profileFiles_ = std::make_unique<QtProfileFiles>();
}

// Defaulted here, where the types the header only forward-declares are complete, as unique_ptr
// needs to delete them. Members go in reverse order, so the probe goes before the line it refers
// to.
QtPlatform::~QtPlatform() = default;

void QtPlatform::confineToPort(int n) {
  PortMap only;
  // Read from the old line's map, before that line is replaced.
  only.set(n, serial_->deviceOf(n));
  // followsSystem stays false, so a later refreshPorts adds no other devices.
  serial_ = std::make_unique<QtSerialLink>(std::move(only));
}

Platform QtPlatform::platform(Dialogs& dialogs, Surface* chartSurface, Printer* printer) {
  if (options_.portsAtOnce && !probe_) probe_ = std::make_unique<QtPortProbe>(*serial_);
  // profileFiles and portProbe are null when their options are off.
  return {.serial = *serial_,
          .pump = *pump_,
          .dialogs = dialogs,
          .files = *files_,
          .textFiles = *textFiles_,
          .calendar = *calendar_,
          .chartSurface = chartSurface,
          .printer = printer,
          .profileFiles = profileFiles_.get(),
          .portProbe = probe_.get(),
          .archive = archive_.get()};
}

}  // namespace qlx
