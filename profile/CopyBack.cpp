/*
 * Reads a saved copy, enters it in the form as a load would, and hands it to the writer only once
 * the entered values pass the same findings that colour the form. Each step that fails reports its
 * reason through one helper and returns before the write begins.
 */
#include "form/ControlTable.h"
#include "link/Val.h"
#include "platform/Dialogs.h"
#include "platform/ProfileFiles.h"
#include "profile/AnyStageInUse.h"
#include "profile/ProfileEditor.h"

namespace qlx {

void ProfileEditor::writeCopyBack(const std::string& path) {
  if (writer_.writing()) return;
  // The last line of the message names the path; copyKept is false where the file could not be
  // read as a profile, so that no usable copy is promised there.
  const auto notWritten = [&](const std::string& why, bool copyKept = true) {
    dialogs_.warning(
        writer_
            .refuse(profileName(), "Fail !\n" + profileName() +
                                       ": the copy could not be written back: " + why +
                                       (copyKept ? "\nThe copy is still in " + path : ""))
            .text);
  };
  if (files_ == nullptr) {
    notWritten("no access to profile files has been set up.");
    return;
  }
  std::string error;
  const std::optional<ProfileDocument> document = files_->read(path, error);
  if (!document) {
    notWritten(error + ".", false);
    return;
  }
  const std::optional<ProfileFile> file = readProfileDocument(*document, error);
  if (!file) {
    notWritten(path + ": " + error + ".", false);
    return;
  }
  // The copy goes back into the profile it was taken of, through the doors of a load.
  form_.selectEntry({Ctl::CmbPN}, file->profileNumber - 1);
  const LoadOutcome entered = enterProfileFile(*file);
  if (!entered.loaded) {
    notWritten(entered.refusal.empty() ? "it was saved from another model." : entered.refusal);
    return;
  }
  // Taken only after the entering, since the findings judge the values now in the form,
  // corrections included, and not the file's text.
  const ProfileFindings found = findings();
  if (const std::optional<std::string> why = whyNothingGoesOut(found)) {
    notWritten(*why);
    return;
  }
  if (!found.consistent()) {
    std::string why = "its values conflict as they are entered:";
    for (const Finding& wrong : found.wrong()) why += "\n" + wrong.text;
    notWritten(why);
    return;
  }
  // Notes do not stop the write; they go along with it. The any-stage check looks at the file's
  // own profile.
  std::vector<std::string> notes;
  if (!entered.corrections.empty()) notes.emplace_back("Corrected to this charger's limits:");
  notes.insert(notes.end(), entered.corrections.begin(), entered.corrections.end());
  if (!anyStageInUse(file->profile).empty()) {
    notes.emplace_back(
        "The copy's any-stage conditions were not written back: every write sends them "
        "cleared.");
  }
  writeWithCopy(path, true, notes);
}

}  // namespace qlx
