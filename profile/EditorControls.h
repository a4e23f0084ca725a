#pragma once

#include <optional>
#include <string_view>

#include "form/ControlId.h"

namespace qlx {

/// A profile-editor control by its name: "Txt2(0)", "Cmb3Type(4)", "Cmb2Total", "Cmb0NV".
/// Nothing for a name that is not a control of the editor or an index outside its array.
std::optional<CtlId> parseEditorControl(std::string_view name);

/// True for the controls of the profile editor: the profile and nominal-voltage lists, the
/// number of stages, the fields Txt0 to Txt4 and the condition and target lists.
bool isEditorControl(Ctl ctl);
/// True for the controls the window lets a user edit, the fields the field table shows:
/// Txt1(4), the stage fields of the stages it offers, the voltage, current and time conditions
/// of their transitions, and the lists Cmb0NV and Cmb2Total. Whether one is shown and enabled
/// now is the window's matter.
bool userEditable(CtlId id);

}  // namespace qlx
