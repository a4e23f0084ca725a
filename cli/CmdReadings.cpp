/*
 * Asks the charger for its present voltages and currents and prints them as text or JSON. Pressing
 * the window's button fills both a text field and a set of numbers; the plain output uses the
 * first, the JSON the second. Either one missing counts as no answer.
 */
#include <cmath>
#include <iostream>

#include "cli/Commands.h"
#include "cli/DataWindow.h"
#include "datalog/JsonText.h"
#include "link/NumberText.h"
#include "shell/FrmMain.h"

namespace qlx {

namespace {

/// A reading with the charger's digits: it sends hundredths, so 13.6 V stays 13.6.
std::string reading(float value) {
  // The float 13.6 widens to about 13.6000004; times 100, rounded and divided again it is 13.6.
  return jsonNumberText(numberText(std::round(static_cast<double>(value) * 100) / 100));
}

std::string pair(float volts, float amperes) {
  return JsonObject().add("voltage_V", reading(volts)).add("current_A", reading(amperes)).str();
}

}  // namespace

int cmdReadings(Context& context, const Arguments& args) {
  FrmMain& window = startedWindow(context);
  window.form().userPress({Ctl::CmdGetOK, 1});
  // A copy, because the line ends are edited below and the window's own field should stay as it
  // is.
  std::string text = window.controls().TxtGet[1].text;
  const auto& r = window.getData().readings();
  if (text.empty() || !r) {
    return fail(kExitNoAnswer,
                "no readings: " + (window.connected() ? std::string("the charger did not answer")
                                                      : whyNoCharger(context, window)));
  }
  if (args.has("--json")) {
    std::cout << JsonObject()
                     .add("charge", pair((*r)[0], (*r)[1]))
                     .add("bat1", pair((*r)[2], (*r)[5]))
                     .add("bat2", pair((*r)[3], (*r)[6]))
                     .str()
              << std::endl;
    return kExitOk;
  }
  // The field's lines end in CR LF; a terminal's end in LF.
  for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
    // Removes only the CR; the search goes on from the LF that moved into its place.
    text.erase(at, 1);
  }
  std::cout << text << std::endl;
  return kExitOk;
}

}  // namespace qlx
