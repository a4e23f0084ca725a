#include <iostream>

#include "cli/Commands.h"
#include "cli/DataWindow.h"
#include "shell/FrmMain.h"

namespace qlx {

int cmdRunTime(Context& context, const Arguments&) {
  FrmMain& window = startedWindow(context);
  window.form().userPress({Ctl::CmdGetOK, 0});
  const std::string& text = window.controls().TxtGet[0].text;
  if (text.empty()) {
    return fail(kExitNoAnswer,
                "no run time: " + (window.connected() ? std::string("the charger did not answer")
                                                      : whyNoCharger(context, window)));
  }
  std::cout << text << std::endl;
  return kExitOk;
}

}  // namespace qlx
