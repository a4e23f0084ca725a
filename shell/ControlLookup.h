#pragma once

#include "shell/ControlId.h"
#include "shell/WindowControls.h"

namespace qlx {

// One control by its id; each gives null when the id names no control of that kind.

/// The text field with this id.
TextField* FindTextField(Controls& c, CtlId id);
const TextField* FindTextField(const Controls& c, CtlId id);
/// The selection list (or the outer tab) with this id.
ListBox* FindListBox(Controls& c, CtlId id);
const ListBox* FindListBox(const Controls& c, CtlId id);
/// The label (or the window caption) with this id.
Label* FindLabel(Controls& c, CtlId id);
const Label* FindLabel(const Controls& c, CtlId id);
/// The button with this id.
Button* FindButton(Controls& c, CtlId id);
const Button* FindButton(const Controls& c, CtlId id);

}  // namespace qlx
