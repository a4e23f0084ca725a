#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "form/ControlId.h"
#include "form/Controls.h"

namespace qlx {

/// What kind of control a row holds; a box has a place on the page and no properties.
enum class ControlKind { Text, List, Label, Button, Table, Box, Check };

/// One control of the window: its id, its name as the handlers write it, its kind, and where
/// its properties are kept. Arrays are indexed as the window indexes them, from `first` to
/// `count - 1`; a single control has count 0 and only index 0.
struct ControlRow {
  Ctl ctl;
  std::string_view name;
  ControlKind kind;
  int count;
  int first;
  /// The element at an index, or null when the index names none.
  void* (*element)(Controls& c, int index);
};

/// The control table: one row per control, in the order of Ctl.
const std::array<ControlRow, kCtlCount>& controlRows();
/// The row of one control.
const ControlRow& rowOf(Ctl ctl);

// One control by its id; each gives null when the id names no control of that kind.
TextField* findTextField(Controls& c, CtlId id);
const TextField* findTextField(const Controls& c, CtlId id);
ListBox* findListBox(Controls& c, CtlId id);
const ListBox* findListBox(const Controls& c, CtlId id);
Label* findLabel(Controls& c, CtlId id);
const Label* findLabel(const Controls& c, CtlId id);
Button* findButton(Controls& c, CtlId id);
const Button* findButton(const Controls& c, CtlId id);
CheckBox* findCheckBox(Controls& c, CtlId id);
const CheckBox* findCheckBox(const Controls& c, CtlId id);

/// The control's name as a script writes it: "Txt2(0)", "Cmb2Total".
std::string controlName(CtlId id);
/// The control a name of controlName's form names; nothing for an unknown name, an index
/// outside its array, or an index on a single control.
std::optional<CtlId> parseControlName(std::string_view name);

}  // namespace qlx
