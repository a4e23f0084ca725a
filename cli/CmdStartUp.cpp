#include <iostream>

#include "cli/Commands.h"
#include "cli/Context.h"
#include "cli/DataWindow.h"
#include "cli/ProfilesJson.h"
#include "shell/FrmMain.h"

namespace qlx {

namespace {

int NoArguments(const std::vector<std::string>& args, const char* usage) {
  return args.empty() ? kExitOk : Fail(kExitUsage, std::string("usage: qlxctl ") + usage);
}

}  // namespace

int CmdPorts(Context& context, const std::vector<std::string>& args) {
  if (const int bad = NoArguments(args, "ports")) return bad;
  const FrmMain& window = StartedWindow(context);
  for (const auto& entry : window.controls().CboPort.entries) {
    const auto n = PortMap::PortNumber(entry);
    std::cout << entry << " " << (n ? context.serial().deviceOf(*n) : std::string{}) << "\n";
  }
  std::cout.flush();
  return kExitOk;
}

int CmdDetect(Context& context, const std::vector<std::string>& args) {
  if (const int bad = NoArguments(args, "detect")) return bad;
  const FrmMain& window = StartedWindow(context);
  const std::string selected = window.controls().CboPort.text();
  if (selected.empty()) return Fail(kExitNoAnswer, "no port can be opened");
  std::cout << selected << std::endl;
  return kExitOk;
}

int CmdIdentify(Context& context, const std::vector<std::string>& args) {
  if (const int bad = NoArguments(args, "identify")) return bad;
  const FrmMain& window = StartedWindow(context);
  const Controls& c = window.controls();
  std::cout << "model: " << window.connection().ModelCode() << "\n"
            << "rating: " << c.Label1.caption << "\n"
            << "nominal: " << c.Cmb0NV.text() << "\n"
            << "connection: " << c.Label0[1].caption << std::endl;
  return window.connected() ? kExitOk : kExitNoAnswer;
}

int CmdProfiles(Context& context, const std::vector<std::string>& args) {
  if (const int bad = NoArguments(args, "profiles")) return bad;
  const FrmMain& window = StartedWindow(context);
  std::cout << ProfilesJson(window.connection().ModelCode(), window.controls().Label0[1].caption,
                            window.profile().store());
  std::cout.flush();
  return window.connected() ? kExitOk : kExitNoAnswer;
}

}  // namespace qlx
