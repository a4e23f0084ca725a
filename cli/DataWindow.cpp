#include "cli/DataWindow.h"

#include <iostream>

#include "cli/Context.h"
#include "shell/FrmMain.h"

namespace qlx {

FrmMain& startedWindow(Context& context) {
  FrmMain& window = context.window();
  window.Form_Load();
  if (window.controls().PortNotice.visible) {
    std::cerr << "qlxctl: " << window.controls().PortNotice.caption << std::endl;
  }
  return window;
}

FrmMain& directWindow(Context& context) {
  FrmMain& window = context.window();
  // The window's line is the one the context made for it, holding only the --port device.
  if (context.port()) {
    context.serial().selectPort(*context.port());
    context.serial().applySettings();
  }
  return window;
}

FrmMain& offlineWindow(Context& context, Surface* chartSurface, Printer* printer) {
  return context.window(chartSurface, printer);
}

}  // namespace qlx
