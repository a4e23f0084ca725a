#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "link/NumberText.h"
#include "link/Val.h"
#include "platform/Calendar.h"
#include "platform/Dialogs.h"
#include "platform/ProfileFiles.h"
#include "profile/CopyPruning.h"
#include "profile/ProfileEditor.h"

namespace qlx {

namespace {

constexpr const char* kNotLoaded = "The profile file was not loaded: ";
constexpr const char* kNoFiles = "no access to profile files has been set up";

/// The text a file gives a control: a field's value, a list's entry.
std::string fileText(const StoredProfile& p, CtlId id) {
  return fileEntryText(p, *profileField(id));
}

/// The combiner of a condition's value field.
CtlId combinerOf(CtlId value) {
  return {value.ctl == Ctl::Txt3 ? Ctl::Cmb3Type : Ctl::Cmb4Type, value.index};
}

}  // namespace

ProfileFile ProfileEditor::profileFile(int p) const {
  ProfileFile file{charger_.ModelCode, store_.ProfGeneral[p][0], p + 1,
                   StoredProfile::of(store_, p)};
  if (p == profileIndex()) {
    // The shown profile as its lists show it: the targets are stored only when read.
    file.nominal = c_.Cmb0NV.index < 0 ? "" : numberText(Val(c_.Cmb0NV.text()));
    file.profile.ProfGeneral[0][0] = file.nominal;
    for (int s = 0; s < 7; ++s) {
      const ListBox& target = c_.Cmb4SN[s];
      file.profile.ProfTarget[0][s] = target.index < 0 ? "" : numberText(Val(target.text()) - 1);
    }
  }
  return file;
}

ProfileEditor::LoadOutcome ProfileEditor::enterProfileFile(const ProfileFile& file) {
  LoadOutcome out;
  if (writer_.writing()) {
    out.refusal = "the profile is being written.";
    return out;
  }
  if (c_.Cmb0NV.index < 0) {
    out.refusal = "no nominal voltage is selected; connect a charger first.";
    return out;
  }
  const std::string here = numberText(Val(c_.Cmb0NV.text()));
  if (file.nominal != here) {
    out.refusal = "it holds a profile for " + file.nominal + " V batteries, and this charger's " +
                  "are " + here + " V.";
    return out;
  }
  if (file.model != charger_.ModelCode) {
    const auto name = [](const std::string& model) {
      return model.empty() ? std::string("a charger without a model code") : "model " + model;
    };
    const std::string question = "The profile file was saved from " + name(file.model) +
                                 "; this charger is " + name(charger_.ModelCode) +
                                 ". Load it anyway, its values corrected to this charger's "
                                 "limits?";
    if (!dialogs_.ask(question)) return out;
  }

  const StoredProfile& p = file.profile;
  // A field of a stage or transition beyond the number of stages is out of the user's reach
  // and never sent: it keeps the file's text as the store would give it, and the check
  // judges it once the stage count shows it. A disabled field still gets its corrections.
  const auto typeInto = [this](CtlId id, const std::string& text) {
    if (findTextField(c_, id)->visible) {
      form_.userType(id, text);
    } else {
      form_.setText(id, text);
    }
  };
  // Every condition is cleared first, so that a time sum is never judged on a mix of the
  // old profile's times and the file's.
  for (int e = 0; e < static_cast<int>(c_.Cmb3Type.size()); ++e) {
    form_.selectEntry({Ctl::Cmb3Type, e}, 0);
    form_.selectEntry({Ctl::Cmb4Type, e}, 0);
  }
  const std::vector<ProfileFileKey>& keys = profileFileKeys();
  for (const ProfileFileKey& key : keys) {
    const CtlId id = key.id;
    const ProfileField& f = *profileField(id);
    const std::string text = fileText(p, id);
    if (f.limit == FieldLimit::NominalVoltage) continue;
    if (f.scale == FieldScale::StageCount) {
      const long count = std::lround(Val(text));
      const long last = static_cast<long>(c_.Cmb2Total.entries.size());
      form_.selectEntry(id, static_cast<int>(std::clamp(count, 1L, last) - 1));
    } else if (f.scale == FieldScale::Combiner) {
      form_.selectEntry(id, storedCombiner(storedText(p, f)));
    } else if (f.kind >= 0) {
      // A condition that is not used has no value, as its combiner's handling leaves it when
      // "none" is chosen (a combiner already at "none" runs no handling).
      if (findListBox(c_, combinerOf(id))->index > kCombinerNone) {
        typeInto(id, text);
      } else {
        form_.setText(id, "");
      }
    } else if (f.scale == FieldScale::Target) {
      const auto& entries = c_.Cmb4SN[id.index].entries;
      const auto at = std::find(entries.begin(), entries.end(), text);
      form_.selectEntry(id, at == entries.end() ? -1 : static_cast<int>(at - entries.begin()));
    } else {
      typeInto(id, text);
    }
  }

  // Judged once everything is in: a later entry can correct an earlier one (the check puts
  // back combiners a transition cannot move on by).
  for (const ProfileFileKey& key : keys) {
    // A target list of a stage beyond the number of stages offers nothing to choose.
    const ProfileField& f = *profileField(key.id);
    if (f.limit == FieldLimit::NominalVoltage ||
        (f.scale == FieldScale::Target && c_.Cmb4SN[key.id.index].entries.empty())) {
      continue;
    }
    // The value of a condition the file does not use counts for nothing.
    if (f.kind >= 0 && f.scale != FieldScale::Combiner &&
        storedCombiner(storedText(p, f)) == kCombinerNone) {
      continue;
    }
    const std::string wanted = fileText(p, key.id);
    const TextField* field = findTextField(c_, key.id);
    const std::string now = field ? field->text : findListBox(c_, key.id)->text();
    if (!sameValue(wanted, now)) {
      out.corrections.push_back(fieldChangeText(f, wanted, now, shownStages(), naming_));
    }
  }
  out.loaded = true;
  return out;
}

void ProfileEditor::saveProfileFile() {
  if (files_ == nullptr) {
    dialogs_.message(std::string("The profile was not saved: ") + kNoFiles + ".");
    return;
  }
  const int p = profileIndex();
  if (p < 0) return;
  const ProfileFile file = profileFile(p);
  const std::string path =
      dialogs_.saveProfileFileName((file.model.empty() ? std::string("charger") : file.model) +
                                   "-profile" + std::to_string(p + 1) + ".json");
  if (path.empty()) return;
  std::string error;
  if (!files_->write(path, profileDocument(file), error)) {
    dialogs_.message("The profile was not saved: " + error + ".");
  }
}

void ProfileEditor::loadProfileFile() {
  if (files_ == nullptr) {
    dialogs_.message(std::string(kNotLoaded) + kNoFiles + ".");
    return;
  }
  const std::string path = dialogs_.openProfileFileName();
  if (path.empty()) return;
  std::string error;
  const std::optional<ProfileDocument> document = files_->read(path, error);
  if (!document) {
    dialogs_.message(kNotLoaded + error + ".");
    return;
  }
  const std::optional<ProfileFile> file = readProfileDocument(*document, error);
  if (!file) {
    dialogs_.message(kNotLoaded + path + ": " + error + ".");
    return;
  }
  const LoadOutcome out = enterProfileFile(*file);
  if (!out.loaded) {
    if (!out.refusal.empty()) dialogs_.message(kNotLoaded + path + ": " + out.refusal);
    return;
  }
  std::string text = path + " loaded into " + profileName() + ".";
  if (!out.corrections.empty()) text += "\nCorrected to this charger's limits:";
  for (const std::string& line : out.corrections) text += "\n" + line;
  dialogs_.message(text);
}

std::optional<std::string> ProfileEditor::saveCopyBeforeWrite(std::string& why) {
  if (files_ == nullptr) {
    why = kNoFiles;
    return std::nullopt;
  }
  const int p = profileIndex();
  const ProfileStore& lastRead = writer_.lastRead();
  const ProfileFile file{charger_.ModelCode, lastRead.ProfGeneral[p][0], p + 1,
                         StoredProfile::of(lastRead, p)};
  const CalendarTime now = calendar_.now();
  const std::string name = copyFileName(file.model, p + 1, now);
  auto path = files_->saveCopy(name, profileDocument(file), why);
  // Old copies go only once the new one is kept; one that cannot be removed stays.
  if (path) {
    for (const auto& old : copiesToPrune(files_->copyNames(), name, now)) files_->removeCopy(old);
  }
  return path;
}

}  // namespace qlx
