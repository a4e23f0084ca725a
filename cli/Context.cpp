/*
 * Builds what a command runs on and hands it out by reference. The platform and the charger link
 * are made at once by create() or offline(), while the dialogs and the window wait for their first
 * request and are then kept for the life of the context. The stored port and fast flag take effect
 * on the window only when window() first makes it.
 */
#include "cli/Context.h"

#include <cstdlib>
#include <iostream>
#include <string_view>

#include "cli/ConsoleDialogs.h"
#include "cli/PortChoice.h"
#include "platform/qt/QtEventPump.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtSerialLink.h"
#include "platform/qt/SystemPortMap.h"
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
  // Start-up asks every port at once; QLX_SEQUENTIAL_DETECTION=1 asks them in turn, as before,
  // for comparing the two in scripts/bench.sh.
  const char* sequential = std::getenv("QLX_SEQUENTIAL_DETECTION");
  // The map is moved away here, so choosePort() has to be done with it by now; later reads go
  // through portMap().
  context->qt_ = std::make_unique<QtPlatform>(
      std::move(*map), QtPlatform::Options{.portsAtOnce = sequential == nullptr ||
                                                          std::string_view(sequential) != "1"});
  context->link_ = std::make_unique<ChargerLink>(context->serial(), context->pump());
  context->port_ = port;
  context->fast_ = options.fast;
  context->quiet_ = options.quiet;
  // True only when --port was given and is not an entry name; portName() then shows the device
  // alone.
  context->portByPath_ = options.port && !PortMap::portNumber(*options.port);
  if (port) context->serial().selectPort(*port);
  context->serial().applySettings();
  return context;
}

std::unique_ptr<Context> Context::offline() {
  std::unique_ptr<Context> context(new Context);
  context->qt_ = std::make_unique<QtPlatform>(PortMap{});
  context->link_ = std::make_unique<ChargerLink>(context->serial(), context->pump());
  return context;
}

// Defined here because the unique_ptr members need their complete types to be deleted. Members go
// in reverse order of declaration, so the window is destroyed before the dialogs, link and
// platform it was built on.
Context::~Context() = default;

QtProfileFiles& Context::profileFiles() {
  return *qt_->profileFiles();
}

ConsoleDialogs& Context::dialogs() {
  if (!dialogs_) dialogs_ = std::make_unique<ConsoleDialogs>();
  return *dialogs_;
}

FrmMain& Context::window(Surface* chartSurface, Printer* printer) {
  // Later calls return the same window and ignore their arguments.
  if (window_) return *window_;
  if (port_) {
    qt_->confineToPort(*port_);
    // The link is rebuilt over what serial() and pump() return after confining, so a reference
    // taken earlier from link() ends here.
    link_ = std::make_unique<ChargerLink>(serial(), pump());
  }
  window_ =
      std::make_unique<FrmMain>(qt_->platform(dialogs(), chartSurface, printer),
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
  return qt_->archive();
}

const PortMap& Context::portMap() const {
  return qt_->serial().portMap();
}

std::string Context::portName() const {
  if (!port_) return "no port";
  if (portByPath_) return qt_->serial().deviceOf(*port_);
  return PortMap::entryName(*port_) + " (" + qt_->serial().deviceOf(*port_) + ")";
}

SerialLink& Context::serial() {
  return qt_->serial();
}

EventPump& Context::pump() {
  return qt_->pump();
}

}  // namespace qlx
