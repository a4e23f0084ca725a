#include <iostream>

#include "cli/Commands.h"
#include "cli/DataWindow.h"
#include "shell/FrmMain.h"

namespace qlx {

int CmdRunTime(Context& context, const std::vector<std::string>& args) {
  if (!args.empty()) return Fail(kExitUsage, "usage: qlxctl runtime");
  FrmMain& window = StartedWindow(context);
  window.form().userPress({Ctl::CmdGetOK, 0});
  const std::string& text = window.controls().TxtGet[0].text;
  if (text.empty()) return Fail(kExitNoAnswer, "no run time: the charger did not answer");
  std::cout << text << std::endl;
  return kExitOk;
}

}  // namespace qlx
