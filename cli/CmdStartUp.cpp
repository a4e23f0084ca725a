#include <iostream>

#include "cli/Commands.h"
#include "cli/Context.h"
#include "cli/DataWindow.h"
#include "cli/ProfilesJson.h"
#include "shell/FrmMain.h"

namespace qlx {

namespace {

constexpr const char* kCutProfiles =
    "the profile reply was cut or malformed: the charger's profiles were not read whole";

}  // namespace

int cmdPorts(Context& context, const Arguments&) {
  const FrmMain& window = scannedWindow(context);
  for (const auto& entry : window.controls().CboPort.entries) {
    const auto n = PortMap::portNumber(entry);
    std::cout << entry << " " << (n ? context.serial().deviceOf(*n) : std::string{}) << "\n";
  }
  std::cout.flush();
  return kExitOk;
}

int cmdDetect(Context& context, const Arguments&) {
  const FrmMain& window = startedWindow(context);
  const std::string selected = window.controls().CboPort.text();
  if (selected.empty()) return fail(kExitNoAnswer, "no port can be opened");
  std::cout << selected << std::endl;
  if (!window.chargerDetected()) {
    std::cerr << "qlxctl: no charger answered the detection; start-up falls back to the last "
                 "entry, "
              << selected << std::endl;
  }
  return kExitOk;
}

int cmdIdentify(Context& context, const Arguments&) {
  const FrmMain& window = startedWindow(context);
  const Controls& c = window.controls();
  std::cout << "model: " << window.connection().ModelCode() << "\n"
            << "rating: " << c.Label1.caption << "\n"
            << "nominal: " << c.Cmb0NV.text() << "\n"
            << "connection: " << c.Label0[1].caption << std::endl;
  if (!window.connected()) return fail(kExitNoAnswer, whyNoCharger(context, window));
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
