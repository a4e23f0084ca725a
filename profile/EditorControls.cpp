/*
 * Tells the profile editor's controls apart from the rest of the form, by name or by kind, and
 * asks the field table which of them a user may edit.
 */
#include "profile/EditorControls.h"

#include <algorithm>
#include <iterator>

#include "form/ControlTable.h"
#include "form/ProfileFields.h"

namespace qlx {

namespace {

constexpr Ctl kEditorControls[] = {Ctl::CmbPN,    Ctl::Cmb0NV,   Ctl::Cmb2Total, Ctl::Txt0,
                                   Ctl::Txt1,     Ctl::Txt2,     Ctl::Txt3,      Ctl::Txt4,
                                   Ctl::Cmb3Type, Ctl::Cmb4Type, Ctl::Cmb4SN};

}  // namespace

std::optional<CtlId> parseEditorControl(std::string_view name) {
  const auto id = parseControlName(name);
  // Membership goes by the kind of control alone; the index plays no part in it.
  if (!id || !isEditorControl(id->ctl)) return std::nullopt;
  return id;
}

bool isEditorControl(Ctl ctl) {
  return std::find(std::begin(kEditorControls), std::end(kEditorControls), ctl) !=
         std::end(kEditorControls);
}

bool userEditable(CtlId id) {
  const ProfileField* field = profileField(id);
  // A row in the table is not enough: it must also be one that is shown.
  return field != nullptr && field->shown;
}

}  // namespace qlx
