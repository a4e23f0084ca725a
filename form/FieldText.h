#pragma once

#include <string>

#include "form/ProfileFields.h"

namespace qlx {

// How a message names a profile field and its values, from the field table: every
// correction, read-back difference and finding is said here, so that the window and qlxctl
// say the same thing in their own way.

/// The window names a field as its captions do, with the arrow "→" and the units as written
/// ("°C"); qlxctl, for scripts, puts the control first and keeps to ASCII ("->", "C").
enum class FieldNaming { Window, Script };

/// The field's name as the window's captions say it, with `stages` stages shown: the last
/// active transition returns to stage 1 ("Stage 3 to 1, time above" with three stages).
std::string fieldName(const ProfileField& field, int stages);
/// How a message begins when it names the field: "Stage 1 charging voltage" in the window,
/// "Txt2(0) Stage 1 charging voltage" in qlxctl.
std::string fieldLabel(const ProfileField& field, int stages, FieldNaming naming);
/// A value with the field's unit: "16 V", "1440 min", the nominal voltage's entry "12V" as
/// "12 V"; "(empty)" for an empty field, a list's entry as it reads ("and"), "none" for a
/// list without a selection.
std::string fieldValueText(const ProfileField& field, const std::string& value, FieldNaming naming);
/// A value changed by a limit: "Stage 1 charging voltage: 18 → 16 V".
std::string fieldChangeText(const ProfileField& field, const std::string& from,
                            const std::string& to, int stages, FieldNaming naming);
/// A written value the charger holds otherwise: "Stage 1 charging voltage: sent 14.4 V,
/// held 13 V".
std::string fieldDifferenceText(const ProfileField& field, const std::string& sent,
                                const std::string& held, int stages, FieldNaming naming);

}  // namespace qlx
