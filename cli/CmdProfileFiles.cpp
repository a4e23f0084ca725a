#include <iostream>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/Context.h"
#include "cli/DataWindow.h"
#include "form/ControlTable.h"
#include "platform/qt/QtProfileFiles.h"
#include "profile/ProfileFileFormat.h"
#include "shell/FrmMain.h"

namespace qlx {

namespace {

constexpr const char* kGetUsage = "usage: qlxctl profile-get --profile N [--out FILE]";

}  // namespace

int cmdProfileGet(Context& context, const std::vector<std::string>& args) {
  int profile = 0;
  std::string out;
  for (std::size_t a = 0; a < args.size(); ++a) {
    const std::string value = a + 1 < args.size() ? args[a + 1] : "";
    if (args[a] == "--profile" && (value == "1" || value == "2") && profile == 0) {
      profile = value[0] - '0';
    } else if (args[a] == "--out" && !value.empty() && out.empty()) {
      out = value;
    } else {
      return fail(kExitUsage, std::string("profile-get: '") + args[a] + "' (" + kGetUsage + ")");
    }
    ++a;
  }
  if (profile == 0) return fail(kExitUsage, std::string("profile-get: ") + kGetUsage);

  FrmMain& window = startedWindow(context);
  if (!window.connected()) {
    return fail(kExitNoAnswer, "profile-get: " + whyNoCharger(context, window));
  }
  if (window.connection().charger().profilesIncomplete) {
    return fail(kExitNoAnswer,
                "profile-get: the charger's profile reply was cut short; run the command again");
  }
  const ProfileDocument document = profileDocument(window.profile().profileFile(profile - 1));
  if (out.empty()) {
    std::cout << profileJsonText(document);
    std::cout.flush();
    return kExitOk;
  }
  std::string error;
  if (!context.profileFiles().write(out, document, error)) {
    return fail(kExitUsage, "profile-get: " + error);
  }
  return kExitOk;
}

int cmdFields(Context& context, const std::vector<std::string>& args) {
  if (!args.empty()) return fail(kExitUsage, "usage: qlxctl fields");
  FrmMain& window = startedWindow(context);
  if (!window.connected()) return fail(kExitNoAnswer, "fields: " + whyNoCharger(context, window));
  // Name, meaning, unit and limits, tab-separated: one line per field of a profile file.
  for (const ProfileFileKey& key : profileFileKeys()) {
    std::cout << controlName(key.id) << "\t" << key.meaning << "\t" << key.unit << "\t"
              << window.profile().limitsText(key.id) << "\n";
  }
  std::cout.flush();
  return kExitOk;
}

}  // namespace qlx
