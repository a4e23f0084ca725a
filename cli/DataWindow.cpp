#include "cli/DataWindow.h"

#include <iostream>

#include "cli/Context.h"
#include "platform/qt/QtTextFiles.h"
#include "shell/FrmMain.h"

namespace qlx {

namespace {

FrmMain& WithFiles(FrmMain& window) {
  static QtTextFiles files;
  window.setTextFiles(files);
  return window;
}

}  // namespace

FrmMain& StartedWindow(Context& context) {
  FrmMain& window = WithFiles(context.window());
  window.Form_Load();
  if (window.controls().PortNotice.visible) {
    std::cerr << "qlxctl: " << window.controls().PortNotice.caption << std::endl;
  }
  return window;
}

FrmMain& DirectWindow(Context& context) {
  FrmMain& window = WithFiles(context.window());
  // The window's line is the one the context made for it, holding only the --port device.
  if (context.port()) {
    context.serial().selectPort(*context.port());
    context.serial().applySettings();
  }
  return window;
}

FrmMain& OfflineWindow(Context& context) {
  return WithFiles(context.window());
}

}  // namespace qlx
