#pragma once

#include <string>

namespace qlx {

class Context;
class FrmMain;
class Printer;
class Surface;

/// The window model after start-up (run once per call), as the user finds it: ports scanned, the
/// charger found and connected; the log files are the system's. Names a device refused at the scan
/// on stderr.
FrmMain& startedWindow(Context& context);
/// The window model after the port scan of start-up alone: no detection, no connection.
/// Names a device refused at the scan on stderr.
FrmMain& scannedWindow(Context& context);
/// Why the started window has no charger, as one line naming the port as the user gave it:
/// no such device, permission refused, in use, no port at all, or no charger answered.
std::string whyNoCharger(Context& context, const FrmMain& window);
/// The window model straight on the --port line, without the scan or connection procedure.
FrmMain& directWindow(Context& context);
/// The window model with no line in use, for work on saved logs, drawing on the surface and
/// printing on the printer given.
FrmMain& offlineWindow(Context& context, Surface* chartSurface = nullptr,
                       Printer* printer = nullptr);

}  // namespace qlx
