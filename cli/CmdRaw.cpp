#include <algorithm>
#include <iostream>

#include "cli/Commands.h"
#include "cli/Context.h"
#include "link/HexText.h"

namespace qlx {

int cmdRaw(Context& context, const Arguments& args) {
  const std::string& request = args.operands().front();
  // The exchange itself would send nothing for a bad pair; saying so is kinder than exit 1.
  const bool hex = !request.empty() && std::all_of(request.begin(), request.end(),
                                                   [](char c) { return hexDigitValue(c) >= 0; });
  if (!hex) return fail(kExitUsage, "raw: '" + request + "' is not hexadecimal text");

  // Opening first (the exchange would do it too) keeps the reason of a failed open.
  const OpenResult opened = context.serial().open();
  if (!opened.ok()) {
    return fail(kExitNoAnswer, "cannot open Com" + std::to_string(context.serial().selectedPort()) +
                                   ": " + opened.reason);
  }
  const std::string reply = context.link().FutComm(request);
  if (reply.empty()) return fail(kExitNoAnswer, "no answer on " + context.portName());
  std::cout << reply << std::endl;
  return kExitOk;
}

}  // namespace qlx
