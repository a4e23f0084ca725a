/*
 * Two commands around profile files: one writes a profile of the connected charger as a JSON
 * document, the other lists the fields of such a file with their limits. Both bring the window up
 * through startedWindow and read its pages, so without a connected charger both end with
 * kExitNoAnswer. Neither asks the charger anything itself; what they print is what the start-up
 * left in the window.
 */
#include <iostream>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/Context.h"
#include "cli/DataWindow.h"
#include "cli/StreamFile.h"
#include "datalog/JsonText.h"
#include "form/ControlTable.h"
#include "form/FieldText.h"
#include "link/Val.h"
#include "platform/qt/QtProfileFiles.h"
#include "profile/ProfileFileFormat.h"
#include "shell/FrmMain.h"

namespace qlx {

int cmdProfileGet(Context& context, const Arguments& args) {
  const std::string number = args.value("--profile").value_or("");
  if (number != "1" && number != "2") {
    return usageFail("profile-get", "--profile takes 1 or 2, not '" + number + "'");
  }
  // The check above leaves a single digit, so the subtraction gives 1 or 2. profileFile counts
  // from 0: "2" becomes index 1.
  const int profile = number[0] - '0';
  const std::string out = args.value("--out").value_or("-");

  FrmMain& window = startedWindow(context);
  if (!window.connected()) {
    return fail(kExitNoAnswer, "profile-get: " + whyNoCharger(context, window));
  }
  // Tested before the target is set up, so a cut reply reaches neither a file nor standard output.
  if (window.connection().charger().profilesIncomplete) {
    return fail(kExitNoAnswer,
                "profile-get: the charger's profile reply was cut short; run the command again");
  }
  const ProfileDocument document = profileDocument(window.profile().profileFile(profile - 1));
  if (out == "-") {
    std::cout << profileJsonText(document);
    std::cout.flush();
    return kExitOk;
  }
  // A device or a pipe is written into, not replaced by a file.
  const StreamFile file = StreamFile::output(out, ".json");
  std::string error;
  // The flush is tried only after a write that succeeded. Either may fill error, and the path goes
  // in front only when the reason does not already name it.
  if (!context.profileFiles().write(file.path(), document, error) || !file.flush(&error)) {
    return fail(
        kExitFailed,
        "profile-get: " + (error.find(out) == std::string::npos ? out + ": " + error : error));
  }
  return kExitOk;
}

int cmdFields(Context& context, const Arguments& args) {
  FrmMain& window = startedWindow(context);
  if (!window.connected()) return fail(kExitNoAnswer, "fields: " + whyNoCharger(context, window));
  if (args.has("--json")) {
    const Controls& c = window.controls();
    // A negative index means no entry is selected; the stage count is then 0 and no text is read.
    const int stages = c.Cmb2Total.index < 0 ? 0 : static_cast<int>(Val(c.Cmb2Total.text()));
    std::vector<std::string> fields;
    for (const ProfileFileKey& key : profileFileKeys()) {
      // The name the messages give the field, as the window shows it now.
      fields.push_back(JsonObject()
                           .text("name", controlName(key.id))
                           .text("window_name", fieldName(*profileField(key.id), stages))
                           .text("meaning", key.meaning)
                           .text("unit", key.unit)
                           .text("limits", window.profile().limitsText(key.id))
                           .str());
    }
    std::cout << JsonObject().add("fields", jsonArray(fields)).str() << std::endl;
    return kExitOk;
  }
  // Name, meaning, unit and limits, tab-separated: one line per field of a profile file.
  for (const ProfileFileKey& key : profileFileKeys()) {
    std::cout << controlName(key.id) << "\t" << key.meaning << "\t" << key.unit << "\t"
              << window.profile().limitsText(key.id) << "\n";
  }
  std::cout.flush();
  return kExitOk;
}

}  // namespace qlx
