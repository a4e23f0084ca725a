#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/ControlId.h"
#include "shell/WindowControls.h"

namespace qlx {

/// A profile-editor control by its name: "Txt2(0)", "Cmb3Type(4)", "Cmb2Total", "Cmb0NV".
/// Nothing for a name that is not a control of the editor or an index outside its array.
std::optional<CtlId> ParseEditorControl(std::string_view name);
/// The name of a profile-editor control as ParseEditorControl reads it.
std::string EditorControlName(CtlId id);
/// True for the controls the window lets a user edit: Txt1(4), the stage fields of stages 1
/// to 4, the voltage, current and time conditions of the first four transitions, and the
/// lists Cmb0NV and Cmb2Total. Whether one is shown and enabled now is the window's matter.
bool UserEditable(CtlId id);
/// The shown editor controls that the consistency check marks red, in window order: Txt1(4),
/// Cmb2Total, the stage fields, then each condition's value and combiner.
std::vector<CtlId> RedEditorControls(const Controls& c);

}  // namespace qlx
