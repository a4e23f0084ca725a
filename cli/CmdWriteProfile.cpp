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
#include "form/ControlTable.h"
#include "form/Keys.h"
#include "platform/qt/QtProfileFiles.h"
#include "profile/EditorControls.h"
#include "profile/ProfileFileFormat.h"
#include "profile/ProfileFindings.h"
#include "shell/FrmMain.h"

namespace qlx {

namespace {

constexpr const char* kUsage =
    "usage: qlxctl write-profile --profile N [--from FILE] [--strict] [--other-model] "
    "[FIELD=VALUE ...]";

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
  std::string value;
};

/// A plain decimal number, as a person types one into a field (or nothing, to empty it).
bool isNumberText(const std::string& text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  bool digits = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(text[i]))) {
      digits = true;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return text.empty() || digits;
}

/// The arguments as entries; a one-line reason in error when one is bad.
std::optional<std::vector<Entry>> parseEntries(const std::vector<std::string>& args,
                                               const Controls& c, WriteOptions* options,
                                               std::string* error) {
  int* profile = &options->profile;
  std::vector<Entry> entries;
  for (std::size_t a = 0; a < args.size(); ++a) {
    const std::string& arg = args[a];
    if (arg == "--profile") {
      const std::string n = a + 1 < args.size() ? args[++a] : "";
      if (n != "1" && n != "2") {
        *error = "write-profile: --profile takes 1 or 2, not '" + n + "'";
        return std::nullopt;
      }
      *profile = n[0] - '0';
      continue;
    }
    if (arg == "--from") {
      options->from = a + 1 < args.size() ? args[++a] : "";
      if (options->from.empty()) {
        *error = "write-profile: --from takes a profile file";
        return std::nullopt;
      }
      continue;
    }
    if (arg == "--strict" || arg == "--other-model") {
      (arg == "--strict" ? options->strict : options->otherModel) = true;
      continue;
    }
    const std::size_t eq = arg.find('=');
    if (eq == std::string::npos) {
      *error = "write-profile: '" + arg + "' is not FIELD=VALUE";
      return std::nullopt;
    }
    Entry e{{Ctl::Caption}, arg.substr(0, eq), arg.substr(eq + 1)};
    const auto id = parseEditorControl(e.name);
    if (!id) {
      *error = "write-profile: '" + e.name + "' is not a field of the profile editor";
      return std::nullopt;
    }
    if (!userEditable(*id)) {
      *error = "write-profile: " + e.name + " is not shown in the window and cannot be entered";
      return std::nullopt;
    }
    e.id = *id;
    if (const ListBox* list = findListBox(c, e.id)) {
      if (std::find(list->entries.begin(), list->entries.end(), e.value) == list->entries.end()) {
        std::string choices;
        for (const auto& entry : list->entries) choices += (choices.empty() ? "" : ", ") + entry;
        *error = "write-profile: " + e.name + " has no entry '" + e.value + "' (" + choices + ")";
        return std::nullopt;
      }
    } else if (!isNumberText(e.value)) {
      *error = "write-profile: " + e.name + "=" + e.value + ": the value is not a number";
      return std::nullopt;
    }
    entries.push_back(std::move(e));
  }
  if (*profile == 0) {
    *error = std::string("write-profile: --profile N is required (") + kUsage + ")";
    return std::nullopt;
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
  if (!w.setFocus(e.id)) {
    return e.name +
           " cannot be entered now: it is hidden or disabled (check Cmb2Total and "
           "the condition's combiner)";
  }
  w.userFocus(e.id);
  w.setText(e.id, e.value);
  // One key release after the typing: the last character's key, or Backspace for emptying.
  const int key =
      e.value.empty() ? kKeyBackspace : std::toupper(static_cast<unsigned char>(e.value.back()));
  w.userKeyUp(e.id, key);
  w.userLeave(e.id);
  return std::nullopt;
}

}  // namespace

int cmdWriteProfile(Context& context, const std::vector<std::string>& args) {
  FrmMain& window = context.window();
  WriteOptions options;
  std::string error;
  const auto entries = parseEntries(args, window.controls(), &options, &error);
  if (!entries) return fail(kExitUsage, error);
  const int profile = options.profile;
  // A bad file is refused before the charger is even asked.
  std::optional<ProfileFile> file;
  if (!options.from.empty()) {
    const auto document = context.profileFiles().read(options.from, error);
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
  }
  for (const auto& e : *entries) {
    if (auto refused = enter(form, e)) return fail(kExitUsage, "write-profile: " + *refused);
    const TextField* field = findTextField(c, e.id);
    if (field != nullptr && !sameValue(e.value, field->text)) {
      corrections.push_back(e.name + ": " + e.value + " -> " +
                            (field->text.empty() ? "(empty)" : field->text));
    }
  }
  for (const auto& line : corrections) std::cerr << line << "\n";
  if (options.strict && !corrections.empty()) {
    return fail(kExitUsage, "write-profile: --strict: " + std::to_string(corrections.size()) +
                                " value(s) were corrected, so nothing was written");
  }

  const bool consistent = c.CmdOK.enabled;
  if (consistent) {
    form.setFocus({Ctl::CmdOK});
    form.userPress({Ctl::CmdOK});
  }
  const auto& messages = context.dialogs().messages();
  for (const auto& m : messages) std::cout << m << "\n";
  if (!consistent) {
    std::string names;
    for (const Judged& wrong : window.profile().findings().wrong()) {
      names += (names.empty() ? "" : " ") + controlName(wrong.id);
    }
    std::cout << "inconsistent: " << names << std::endl;
    if (c.Cmb0NV.index < 0) std::cerr << "qlxctl: no nominal voltage is selected (Cmb0NV)\n";
    return kExitNoAnswer;
  }
  std::cout.flush();
  return window.lastWriteSucceeded() ? kExitOk : kExitNoAnswer;
}

}  // namespace qlx
