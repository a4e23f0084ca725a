/*
 * Asks the charger for its run time and prints it as the window's text or as JSON. The button
 * press has to come first, since it provides both the text and the minutes checked afterwards.
 */
#include <iostream>

#include "cli/Commands.h"
#include "cli/DataWindow.h"
#include "datalog/JsonText.h"
#include "shell/FrmMain.h"

namespace qlx {

namespace {

/// A run time as an ISO 8601 duration: "PT12H5M".
std::string isoDuration(std::uint32_t minutes) {
  // 725 minutes are 12 full hours and 5 left over. Hours are not carried into days: 1500 minutes
  // give "PT25H0M".
  return "PT" + std::to_string(minutes / 60) + "H" + std::to_string(minutes % 60) + "M";
}

}  // namespace

int cmdRunTime(Context& context, const Arguments& args) {
  FrmMain& window = startedWindow(context);
  window.form().userPress({Ctl::CmdGetOK, 0});
  const std::string& text = window.controls().TxtGet[0].text;
  const auto minutes = window.getData().runTimeMinutes();
  if (text.empty() || !minutes) {
    return fail(kExitNoAnswer,
                "no run time: " + (window.connected() ? std::string("the charger did not answer")
                                                      : whyNoCharger(context, window)));
  }
  if (args.has("--json")) {
    std::cout << JsonObject()
                     .text("run_time", isoDuration(*minutes))
                     .add("minutes", std::to_string(*minutes))
                     .text("text", text)
                     .str()
              << std::endl;
    return kExitOk;
  }
  std::cout << text << std::endl;
  return kExitOk;
}

}  // namespace qlx
