#include "profile/EditorControls.h"

#include <algorithm>
#include <iterator>

#include "form/ControlTable.h"

namespace qlx {

namespace {

constexpr Ctl kEditorControls[] = {Ctl::CmbPN,    Ctl::Cmb0NV,   Ctl::Cmb2Total, Ctl::Txt0,
                                   Ctl::Txt1,     Ctl::Txt2,     Ctl::Txt3,      Ctl::Txt4,
                                   Ctl::Cmb3Type, Ctl::Cmb4Type, Ctl::Cmb4SN};

/// The editable indices of one control: from `first` below `last`, and for the conditions
/// only the voltage, current and time kinds of the first four transitions.
struct Editable {
  Ctl ctl;
  int first;
  int last;
  bool conditions;
};

constexpr Editable kEditable[] = {
    {Ctl::Cmb0NV, 0, 1, false}, {Ctl::Cmb2Total, 0, 1, false}, {Ctl::Txt1, 4, 5, false},
    {Ctl::Txt2, 0, 8, false},   {Ctl::Txt3, 0, 32, true},      {Ctl::Cmb3Type, 0, 32, true},
};

}  // namespace

std::optional<CtlId> parseEditorControl(std::string_view name) {
  const auto id = parseControlName(name);
  if (!id || !isEditorControl(id->ctl)) return std::nullopt;
  return id;
}

bool isEditorControl(Ctl ctl) {
  return std::find(std::begin(kEditorControls), std::end(kEditorControls), ctl) !=
         std::end(kEditorControls);
}

bool userEditable(CtlId id) {
  for (const Editable& e : kEditable) {
    if (e.ctl != id.ctl || id.index < e.first || id.index >= e.last) continue;
    const int kind = id.index % 8;
    return !e.conditions || kind == 0 || kind == 4 || kind == 5;
  }
  return false;
}

}  // namespace qlx
