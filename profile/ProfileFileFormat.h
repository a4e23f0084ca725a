#pragma once

#include <optional>
#include <string>
#include <vector>

#include "form/ControlId.h"
#include "form/ProfileFields.h"
#include "form/ProfileStore.h"
#include "platform/Calendar.h"
#include "platform/ProfileFiles.h"

namespace qlx {

/// One profile as the store holds it, as its profile 0: the texts of its fields, each
/// condition as its combiner digit followed by its value, the targets 0-based.
struct StoredProfile : ProfileTexts<1> {
  /// Profile p (0 or 1) of the store.
  static StoredProfile of(const ProfileStore& store, int p);
};

/// What a profile file holds: the charger it was saved from and one profile.
struct ProfileFile {
  std::string model;      ///< model code, empty for a charger that sent none
  std::string nominal;    ///< nominal battery voltage as a number text: "12", "24", "48"
  int profileNumber = 1;  ///< the profile it was saved from, 1 or 2
  StoredProfile profile;  ///< its ProfGeneral holds the nominal voltage again
};

/// One entry of a profile file: the control it belongs to, its key path, its meaning and
/// unit. A condition has two entries, its combiner and its value.
struct ProfileFileKey {
  CtlId id;
  std::string path;
  std::string meaning;
  std::string unit;  ///< empty for a combiner or a count
};

/// The text of profile p that holds a field (a condition's combiner and value share one).
std::string& storedText(StoredProfile& p, const ProfileField& f);
const std::string& storedText(const StoredProfile& p, const ProfileField& f);
/// The text a profile gives a control as a user would enter it: a field's value, a list's
/// entry ("and", the 1-based target stage).
std::string fileEntryText(const StoredProfile& p, const ProfileField& f);

/// Every field a profile file holds, in the order a load enters them.
const std::vector<ProfileFileKey>& profileFileKeys();

/// The document of a profile file.
ProfileDocument profileDocument(const ProfileFile& file);
/// The profile a document holds; nothing and one line in error naming the first key that is
/// missing or of the wrong type, or the file's format when it is not a profile file.
std::optional<ProfileFile> readProfileDocument(const ProfileDocument& document, std::string& error);

/// True when two field texts stand for the same value: equal, or the same number written
/// differently ("14.40" and "14.4"). A correction is a text that does not.
bool sameValue(const std::string& a, const std::string& b);

/// The name of the copy kept before a write: model, profile and time,
/// "6801-profile1-20261218-143005.json".
std::string copyFileName(const std::string& model, int profileNumber, const CalendarTime& at);

}  // namespace qlx
