/*
 * Brings the window model to the state a command needs: fully started, only scanned, set straight
 * on the chosen port, or used for saved files. Each way goes through Context::window(), so within
 * one context they all act on the same window. When no charger is found, the reason is worked out
 * afterwards from the line's trouble, the port list and, last, a trial opening of the port.
 */
#include "cli/DataWindow.h"

#include <iostream>

#include "cli/Context.h"
#include "platform/SerialLink.h"
#include "shell/FrmMain.h"

namespace qlx {

namespace {

FrmMain& withRefusalsNamed(Context& context, FrmMain& window) {
  // Why a network line fails is told once, by the command's own message.
  const Controls& c = window.controls();
  if (c.PortNotice.visible && c.PortNotice.caption != context.serial().lineTrouble()) {
    std::cerr << "qlxctl: " << window.controls().PortNotice.caption << std::endl;
  }
  return window;
}

}  // namespace

FrmMain& startedWindow(Context& context) {
  FrmMain& window = context.window();
  window.Form_Load();
  return withRefusalsNamed(context, window);
}

FrmMain& scannedWindow(Context& context) {
  FrmMain& window = context.window();
  window.scanPorts();
  return withRefusalsNamed(context, window);
}

std::string whyNoCharger(Context& context, const FrmMain& window) {
  // The line's own trouble comes first because it is the most exact reason; withRefusalsNamed
  // leaves that same text out so that it is not told twice.
  if (std::string trouble = context.serial().lineTrouble(); !trouble.empty()) return trouble;
  const Controls& c = window.controls();
  // Entries in the list mean the fault is not in opening a port, so the message names the chosen
  // port, else the entry shown, else "any port".
  if (!c.CboPort.entries.empty()) {
    const std::string entry = c.CboPort.text();
    return "no charger answered on " + (context.port()  ? context.portName()
                                        : entry.empty() ? "any port"
                                                        : entry);
  }
  if (!context.port()) return "no port can be opened";
  SerialLink& serial = context.serial();
  serial.selectPort(*context.port());
  // Opened only to learn the error, and closed again at once so that the device is not held.
  const OpenResult opened = serial.open();
  serial.close();
  const std::string port = context.portName();
  switch (opened.error) {
    case OpenError::Missing:
      return port + ": no such device";
    case OpenError::Busy: {
      // The lock names the holder where it can: "in use by another program (PID n)".
      constexpr std::string_view kInUse = "in use by another program";
      // Text before the phrase is cut: "lock: in use by another program (PID 42)" becomes "in use
      // by another program (PID 42)". A reason without the phrase gives the phrase alone.
      const auto at = opened.reason.find(kInUse);
      return port + ": " +
             (at != std::string::npos ? opened.reason.substr(at) : std::string(kInUse));
    }
    case OpenError::PermissionDenied:
      return port +
             ": permission refused; add your user to the group that owns the device (ls -l "
             "shows it, often dialout), then log in again";
    default:
      return port + ": cannot be opened" + (opened.reason.empty() ? "" : ": " + opened.reason);
  }
}

FrmMain& directWindow(Context& context) {
  FrmMain& window = context.window();
  // The window's line is the one the context made for it, holding only the --port device.
  if (context.port()) {
    // The selection made in Context::create went to the line that window() has since replaced, so
    // it is made again on the present one.
    context.serial().selectPort(*context.port());
    context.serial().applySettings();
  }
  return window;
}

FrmMain& offlineWindow(Context& context, Surface* chartSurface, Printer* printer) {
  return context.window(chartSurface, printer);
}

}  // namespace qlx
