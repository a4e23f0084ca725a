#include <algorithm>
#include <cctype>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/ConsoleDialogs.h"
#include "cli/Context.h"
#include "cli/DataWindow.h"
#include "cli/StreamFile.h"
#include "form/ControlTable.h"
#include "form/FieldText.h"
#include "link/Val.h"
#include "platform/StopSignals.h"
#include "platform/qt/QtProfileFiles.h"
#include "platform/qt/StopNotice.h"
#include "profile/AnyStageInUse.h"
#include "profile/EditorControls.h"
#include "profile/ProfileFileFormat.h"
#include "profile/ProfileFindings.h"
#include "shell/FrmMain.h"

namespace qlx {

namespace {

/// The options besides the entries.
struct WriteOptions {
  int profile = 0;
  std::string from;
  bool strict = false;
  bool otherModel = false;
};

struct Entry {
  CtlId id;
  std::string name;
  std::string value;  ///< as the field takes it
  std::string given;  ///< as the command line gave it
};

/// The leading decimal number of a text, as a number field keeps it when the text is typed
/// into it: the keys that make no number are refused, so "6A" is 6, and a comma stands for
/// the decimal point, as a field reads it ("7,5" is 7.5). Empty when the text does not begin
/// with a number (an empty text empties the field).
std::string leadingNumber(const std::string& text) {
  std::string number;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) number += text[i++];
  bool digits = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(text[i]))) {
      digits = true;
      number += text[i];
    } else if ((text[i] == '.' || text[i] == ',') && !point) {
      point = true;
      number += '.';
    } else {
      break;
    }
  }
  return digits ? number : std::string();
}

/// The operands as entries; a one-line reason in error when one is bad.
std::optional<std::vector<Entry>> parseEntries(const std::vector<std::string>& operands,
                                               const Controls& c, std::string* error) {
  std::vector<Entry> entries;
  for (const std::string& arg : operands) {
    const std::size_t eq = arg.find('=');
    if (eq == std::string::npos) {
      *error = "'" + arg + "' is not FIELD=VALUE";
      return std::nullopt;
    }
    Entry e{{Ctl::Caption}, arg.substr(0, eq), arg.substr(eq + 1), arg.substr(eq + 1)};
    const auto id = parseEditorControl(e.name);
    if (!id) {
      *error = "'" + e.name + "' is not a field of the profile editor";
      return std::nullopt;
    }
    if (!userEditable(*id)) {
      *error = e.name + " is not shown in the window and cannot be entered";
      return std::nullopt;
    }
    e.id = *id;
    if (const ListBox* list = findListBox(c, e.id)) {
      if (std::find(list->entries.begin(), list->entries.end(), e.value) == list->entries.end()) {
        std::string choices;
        for (const auto& entry : list->entries) choices += (choices.empty() ? "" : ", ") + entry;
        *error = e.name + " has no entry '" + e.value + "' (" + choices + ")";
        return std::nullopt;
      }
    } else if (!e.value.empty()) {
      e.value = leadingNumber(e.given);
      if (e.value.empty()) {
        *error = e.name + "=" + e.given + ": the value is not a number";
        return std::nullopt;
      }
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

/// Enters one value as the user would; the reason when the control cannot take it now.
std::optional<std::string> enter(Form& w, const Entry& e) {
  const Controls& c = w.controls();
  if (const ListBox* list = findListBox(c, e.id)) {
    if (!list->visible || !list->enabled) {
      if (list->text() == e.value) return std::nullopt;
      return e.name + " cannot be changed now: it is " +
             (list->visible ? "locked by the connected charger" : "hidden");
    }
    const auto at = std::find(list->entries.begin(), list->entries.end(), e.value);
    w.selectEntry(e.id, static_cast<int>(at - list->entries.begin()));
    return std::nullopt;
  }
  const TextField* field = findTextField(c, e.id);
  if (field == nullptr || !field->visible || !field->enabled) {
    return e.name +
           " cannot be entered now: it is hidden or disabled (check Cmb2Total and "
           "the condition's combiner)";
  }
  w.userType(e.id, e.value);
  return std::nullopt;
}

}  // namespace

int cmdWriteProfile(Context& context, const Arguments& args) {
  FrmMain& window = context.window();
  WriteOptions options;
  const std::string number = args.value("--profile").value_or("");
  if (number != "1" && number != "2") {
    return usageFail("write-profile", "--profile takes 1 or 2, not '" + number + "'");
  }
  options.profile = number[0] - '0';
  options.from = args.value("--from").value_or("");
  options.strict = args.has("--strict");
  options.otherModel = args.has("--other-model");
  std::string error;
  const auto entries = parseEntries(args.operands(), window.controls(), &error);
  if (!entries) return fail(kExitUsage, "write-profile: " + error);
  // A number read from a text that holds more is said, as a correction is.
  std::vector<std::string> readAs;
  for (const Entry& e : *entries) {
    if (e.value != e.given) readAs.push_back(e.name + ": '" + e.given + "' read as " + e.value);
  }
  for (const auto& line : readAs) std::cerr << line << "\n";
  if (options.strict && !readAs.empty()) {
    return fail(kExitUsage, "write-profile: --strict: " + std::to_string(readAs.size()) +
                                " value(s) were not plain numbers, so nothing was written");
  }
  const int profile = options.profile;
  // A bad file is refused before the charger is even asked.
  std::optional<ProfileFile> file;
  if (!options.from.empty()) {
    // "--from -" reads the file from standard input.
    const auto input = StreamFile::input(options.from, ".json", &error);
    if (!input) return fail(kExitUsage, "write-profile: " + error);
    const auto document = context.profileFiles().read(input->path(), error);
    if (document) file = readProfileDocument(*document, error);
    if (!file) {
      return fail(kExitUsage, "write-profile: " + (document ? options.from + ": " + error : error));
    }
  }
  if (options.otherModel) context.dialogs().answerYes();

  startedWindow(context);
  const Controls& c = window.controls();
  if (!window.connected()) {
    return fail(kExitNoAnswer, "write-profile: " + whyNoCharger(context, window));
  }
  if (window.connection().charger().profilesIncomplete) {
    std::cout << c.Label0[1].caption << std::endl;
    return fail(kExitNoAnswer,
                "write-profile: the charger's profile reply was cut short, so nothing was "
                "written; run the command again to read the profiles again");
  }
  Form& form = window.form();
  form.selectEntry({Ctl::CmbPN}, profile - 1);
  std::vector<std::string> corrections;
  std::vector<std::string> notWritten;
  if (file) {
    const ProfileEditor::LoadOutcome loaded = window.profile().enterProfileFile(*file);
    if (!loaded.loaded) {
      return fail(kExitUsage,
                  "write-profile: " + options.from + " was not loaded: " +
                      (loaded.refusal.empty()
                           ? "it was saved from another model; --other-model loads it, its "
                             "values corrected to this charger's limits"
                           : loaded.refusal));
    }
    corrections = loaded.corrections;
    // What the file holds that no write restores is said once the write goes ahead; it is no
    // correction, so --strict still writes the rest.
    const int stages = static_cast<int>(Val(file->profile.ProfStages[0][0]));
    for (const ProfileField* f : anyStageInUse(file->profile)) {
      notWritten.push_back(fieldLabel(*f, stages, FieldNaming::Script) +
                           ": not written; every write sends the any-stage conditions cleared");
    }
  }
  for (const auto& e : *entries) {
    if (auto refused = enter(form, e)) return fail(kExitUsage, "write-profile: " + *refused);
    const TextField* field = findTextField(c, e.id);
    const ProfileField* row = profileField(e.id);
    if (field != nullptr && row != nullptr && !sameValue(e.value, field->text)) {
      const int stages = c.Cmb2Total.index < 0 ? 0 : static_cast<int>(Val(c.Cmb2Total.text()));
      corrections.push_back(
          fieldChangeText(*row, e.value, field->text, stages, FieldNaming::Script));
    }
  }
  for (const auto& line : corrections) std::cerr << line << "\n";
  if (options.strict && !corrections.empty()) {
    return fail(kExitUsage, "write-profile: --strict: " + std::to_string(corrections.size()) +
                                " value(s) were corrected, so nothing was written");
  }
  for (const auto& line : notWritten) std::cerr << line << "\n";

  const bool consistent = c.CmdOK.enabled;
  const auto& messages = context.dialogs().messages();
  const std::size_t entered = messages.size();
  if (consistent) {
    // Ctrl-C, SIGTERM or SIGHUP during the write: the frame on the wire finishes, no further
    // page goes out, and the message says what the charger acknowledged and where the copy is.
    const stopSignals::Catch caught;
    const StopNotice notice([&window] { window.profile().stopWrite(); });
    form.setFocus({Ctl::CmdOK});
    form.userPress({Ctl::CmdOK});
  }
  // What entering the values said; the write's own outcome is its report.
  for (std::size_t i = 0; i < entered; ++i) std::cout << messages[i] << "\n";
  if (!consistent) {
    std::string names;
    const std::vector<Finding> wrong = window.profile().findings().wrong();
    for (const Finding& f : wrong) names += (names.empty() ? "" : " ") + controlName(f.field);
    std::cout << "inconsistent: " << names << std::endl;
    // Each red field with its name and what is wrong with it.
    for (const Finding& f : wrong) std::cerr << f.text << "\n";
    if (c.Cmb0NV.index < 0) std::cerr << "qlxctl: no nominal voltage is selected (Cmb0NV)\n";
    return kExitNoAnswer;
  }
  const WriteReport& report = window.lastWrite();
  std::cout << report.text << std::endl;
  // The window offers "Write the copy back" here; the command line names the command.
  if (report.partWay) {
    std::cout << "To write it back: qlxctl write-profile --profile " << profile << " --from "
              << report.copyPath << std::endl;
  }
  if (report.stopped) return kExitOnSignal + stopSignals::received();
  return report.succeeded ? kExitOk : kExitNoAnswer;
}

}  // namespace qlx
