#include "cli/Context.h"

#include <cstdlib>
#include <iostream>
#include <string_view>

#include "cli/ConsoleDialogs.h"
#include "cli/PortChoice.h"
#include "platform/Calendar.h"
#include "platform/qt/ArchiveLocation.h"
#include "platform/qt/ProgramFiles.h"
#include "platform/qt/QtEventPump.h"
#include "platform/qt/QtPortProbe.h"
#include "platform/qt/QtProfileFiles.h"
#include "platform/qt/QtSerialLink.h"
#include "platform/qt/QtTextFiles.h"
#include "platform/qt/SystemPortMap.h"
#include "platform/sqlite/SqliteArchive.h"
#include "qlx/Version.h"
#include "shell/FrmMain.h"

namespace qlx {

std::unique_ptr<Context> Context::create(const GlobalOptions& options, std::string* error) {
  auto map = resolvePortMap(options.portMap, error);
  if (!map) return nullptr;
  std::optional<int> port;
  if (options.port) {
    port = choosePort(*map, *options.port, error);
    if (!port) return nullptr;
  }
  std::unique_ptr<Context> context(new Context);
  context->serial_ = std::make_unique<QtSerialLink>(std::move(*map));
  context->pump_ = std::make_unique<QtEventPump>();
  context->link_ = std::make_unique<ChargerLink>(*context->serial_, *context->pump_);
  context->port_ = port;
  context->fast_ = options.fast;
  context->quiet_ = options.quiet;
  context->portByPath_ = options.port && !PortMap::portNumber(*options.port);
  if (port) context->serial_->selectPort(*port);
  context->serial_->applySettings();
  return context;
}

std::unique_ptr<Context> Context::offline() {
  std::unique_ptr<Context> context(new Context);
  context->serial_ = std::make_unique<QtSerialLink>(PortMap{});
  context->pump_ = std::make_unique<QtEventPump>();
  context->link_ = std::make_unique<ChargerLink>(*context->serial_, *context->pump_);
  return context;
}

Context::~Context() = default;

QtProfileFiles& Context::profileFiles() {
  if (!profileFiles_) profileFiles_ = std::make_unique<QtProfileFiles>();
  return *profileFiles_;
}

ConsoleDialogs& Context::dialogs() {
  if (!dialogs_) dialogs_ = std::make_unique<ConsoleDialogs>();
  return *dialogs_;
}

FrmMain& Context::window(Surface* chartSurface, Printer* printer) {
  if (window_) return *window_;
  if (port_) {
    PortMap only;
    only.set(*port_, serial_->deviceOf(*port_));
    serial_ = std::make_unique<QtSerialLink>(std::move(only));
    link_ = std::make_unique<ChargerLink>(*serial_, *pump_);
  }
  files_ = programFiles();
  textFiles_ = std::make_unique<QtTextFiles>();
  calendar_ = std::make_unique<SystemCalendar>();
  // Start-up asks every port at once; QLX_SEQUENTIAL_DETECTION=1 asks them in turn, as before,
  // for comparing the two in scripts/bench.sh.
  const char* sequential = std::getenv("QLX_SEQUENTIAL_DETECTION");
  if (sequential == nullptr || std::string_view(sequential) != "1") {
    probe_ = std::make_unique<QtPortProbe>(*serial_);
  }
  window_ =
      std::make_unique<FrmMain>(Platform{.serial = *serial_,
                                         .pump = *pump_,
                                         .dialogs = dialogs(),
                                         .files = *files_,
                                         .textFiles = *textFiles_,
                                         .calendar = *calendar_,
                                         .chartSurface = chartSurface,
                                         .printer = printer,
                                         .profileFiles = &profileFiles(),
                                         .portProbe = probe_.get(),
                                         .archive = &archive()},
                                Version{QLX_VERSION_MAJOR, QLX_VERSION_MINOR, QLX_VERSION_PATCH});
  window_->observeNotes(
      [](const std::string& note) { std::cerr << "qlxctl: " << note << std::endl; });
  // A script reads a field by its control and its name, in ASCII.
  window_->profile().setFieldNaming(FieldNaming::Script);
  // --fast is the window's "Fast exchanges", ticked before anything is asked.
  if (fast_) window_->form().setChecked({Ctl::ChkFast}, true);
  return *window_;
}

SqliteArchive& Context::archive() {
  if (!archive_) archive_ = std::make_unique<SqliteArchive>(archiveLocation());
  return *archive_;
}

const PortMap& Context::portMap() const {
  return serial_->portMap();
}

std::string Context::portName() const {
  if (!port_) return "no port";
  if (portByPath_) return serial_->deviceOf(*port_);
  return "Com" + std::to_string(*port_) + " (" + serial_->deviceOf(*port_) + ")";
}

SerialLink& Context::serial() {
  return *serial_;
}

EventPump& Context::pump() {
  return *pump_;
}

}  // namespace qlx
