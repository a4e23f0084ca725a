/*
 * Commands that report what the window's start-up found: the ports, the port a charger answered
 * on, the charger's identity and its profiles. Listing the ports needs only scannedWindow; the
 * others go through startedWindow and then read the window's controls and connection. An empty
 * port list makes the first two call whyNoPort, which tries the devices again to learn the
 * reasons.
 */
#include <iostream>

#include "cli/Commands.h"
#include "cli/Context.h"
#include "cli/DataWindow.h"
#include "cli/ProfilesJson.h"
#include "datalog/JsonText.h"
#include "platform/PortMap.h"
#include "platform/SerialLink.h"
#include "shell/FrmMain.h"

namespace qlx {

namespace {

constexpr const char* kCutProfiles =
    "the profile reply was cut or malformed: the charger's profiles were not read whole";

/// Why the scan listed no port: each device of the map with the reason it did not open.
std::string whyNoPort(Context& context) {
  const auto& entries = context.portMap().entries();
  if (entries.empty()) {
    return "no port can be opened: the system lists no serial device, and neither --port-map "
           "nor QLX_PORT_MAP names one";
  }
  std::string reasons;
  SerialLink& serial = context.serial();
  for (const auto& [n, device] : entries) {
    // Each device is closed again before the next is selected. The loop leaves the last entry
    // selected, so it suits only a command that is about to fail.
    serial.selectPort(n);
    const OpenResult opened = serial.open();
    serial.close();
    // A device may open here although the scan did not list it, for instance when another program
    // has released it since; the text then says so, as there is no reason to give.
    const std::string why = opened.ok() ? "opens now" : opened.reason;
    reasons += (reasons.empty() ? "" : "; ") + (PortMap::entryName(n) + " " + why);
  }
  return "no port can be opened: " + reasons;
}

std::string entryJson(Context& context, const std::string& entry) {
  // An entry without a port number gets an empty device text and is still listed.
  const auto n = PortMap::portNumber(entry);
  return JsonObject()
      .text("entry", entry)
      .text("device", n ? context.serial().deviceOf(*n) : std::string{})
      .str();
}

/// "12V" as the JSON number 12; null when none is selected.
std::string nominalJson(const std::string& text) {
  // Only a final V is cut, so "12V" passes on as "12". With no selection the text is empty,
  // ends_with is false, and the subtraction from size 0 is never reached.
  return jsonNumberText(text.ends_with('V') ? text.substr(0, text.size() - 1) : text);
}

}  // namespace

int cmdPorts(Context& context, const Arguments& args) {
  const FrmMain& window = scannedWindow(context);
  const auto& entries = window.controls().CboPort.entries;
  if (entries.empty()) return fail(kExitFailed, whyNoPort(context));
  if (args.has("--json")) {
    std::vector<std::string> ports;
    for (const auto& entry : entries) ports.push_back(entryJson(context, entry));
    std::cout << JsonObject().add("ports", jsonArray(ports)).str() << std::endl;
    return kExitOk;
  }
  for (const auto& entry : entries) {
    const auto n = PortMap::portNumber(entry);
    std::cout << entry << " " << (n ? context.serial().deviceOf(*n) : std::string{}) << "\n";
  }
  std::cout.flush();
  return kExitOk;
}

int cmdDetect(Context& context, const Arguments& args) {
  const FrmMain& window = startedWindow(context);
  const std::string selected = window.controls().CboPort.text();
  // No selected entry means there was no port to try, which is kExitFailed; a port without an
  // answer is kExitNoAnswer below.
  if (selected.empty()) return fail(kExitFailed, whyNoPort(context));
  // Start-up connects to the last entry when no charger answers; that is no detection.
  if (!window.chargerDetected()) {
    return fail(
        kExitNoAnswer,
        "no charger answered the detection; start-up falls back to the last entry, " + selected);
  }
  std::cout << (args.has("--json") ? entryJson(context, selected) : selected) << std::endl;
  return kExitOk;
}

int cmdIdentify(Context& context, const Arguments& args) {
  const FrmMain& window = startedWindow(context);
  if (!window.connected()) return fail(kExitNoAnswer, whyNoCharger(context, window));
  const Controls& c = window.controls();
  if (args.has("--json")) {
    std::cout << JsonObject()
                     .text("model", window.connection().ModelCode())
                     .text("rating", c.Label1.caption)
                     .add("nominal_V", nominalJson(c.Cmb0NV.text()))
                     .text("connection", c.Label0[1].caption)
                     .str()
              << std::endl;
  } else {
    std::cout << "model: " << window.connection().ModelCode() << "\n"
              << "rating: " << c.Label1.caption << "\n"
              << "nominal: " << c.Cmb0NV.text() << "\n"
              << "connection: " << c.Label0[1].caption << std::endl;
  }
  // Tested after the output, so the identity is printed even when the profiles were cut, and the
  // exit status alone tells a script of it. The profiles command tests this before printing, since
  // the profiles are its whole result.
  if (!window.connection().profilesComplete()) return fail(kExitNoAnswer, kCutProfiles);
  return kExitOk;
}

int cmdProfiles(Context& context, const Arguments&) {
  const FrmMain& window = startedWindow(context);
  // A store that no charger filled is no result.
  if (!window.connected()) return fail(kExitNoAnswer, whyNoCharger(context, window));
  if (!window.connection().profilesComplete()) return fail(kExitNoAnswer, kCutProfiles);
  std::cout << profilesJson(window.connection().ModelCode(), window.controls().Label0[1].caption,
                            window.profile().store());
  std::cout.flush();
  return kExitOk;
}

}  // namespace qlx
