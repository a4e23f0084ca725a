#include <iostream>

#include "cli/Commands.h"
#include "cli/DataWindow.h"
#include "shell/FrmMain.h"

namespace qlx {

int cmdReadings(Context& context, const Arguments&) {
  FrmMain& window = startedWindow(context);
  window.form().userPress({Ctl::CmdGetOK, 1});
  std::string text = window.controls().TxtGet[1].text;
  if (text.empty()) {
    return fail(kExitNoAnswer,
                "no readings: " + (window.connected() ? std::string("the charger did not answer")
                                                      : whyNoCharger(context, window)));
  }
  // The field's lines end in CR LF; a terminal's end in LF.
  for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
    text.erase(at, 1);
  }
  std::cout << text << std::endl;
  return kExitOk;
}

}  // namespace qlx
