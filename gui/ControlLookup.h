#pragma once

#include "shell/FrmMain.h"

namespace qlx::gui {

// Read-only access to one control's state by its id, for the controls the window displays.
// Each gives null when the id names no control of that kind.

/// The text field with this id.
const TextField* FindTextField(const Controls& c, CtlId id);
/// The selection list (or the outer tab) with this id.
const ListBox* FindListBox(const Controls& c, CtlId id);
/// The label (or the caption) with this id.
const Label* FindLabel(const Controls& c, CtlId id);
/// The button with this id.
const Button* FindButton(const Controls& c, CtlId id);

}  // namespace qlx::gui
