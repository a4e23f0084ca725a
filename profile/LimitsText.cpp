/*
 * Words what one control accepts at this moment. The range comes from the field table and the
 * inputs of the field's stage, while the condition voltages come from the quantities kept for the
 * selected nominal voltage. The switch answers for the limit kinds it knows, and a field without a
 * limit falls through to wording chosen by its scale. Nothing is changed, so a text holds only
 * until a selection or field it depends on changes.
 */
#include "form/ControlTable.h"
#include "form/ProfileFields.h"
#include "link/NumberText.h"
#include "profile/FieldLimits.h"
#include "profile/ProfileEditor.h"

namespace qlx {

// The same limits as the corrections on leaving a field (FieldEntry.cpp) and the check, from
// the field table, said in words for a script that prepares values.
std::string ProfileEditor::limitsText(CtlId id) const {
  const ProfileField* field = profileField(id);
  if (field == nullptr) return "not held";
  // A negative index means that no entry is selected. The voltage and current cases then answer
  // with noNominal, since their limits depend on that selection.
  const bool nominal = c_.Cmb0NV.index >= 0;
  const std::string noNominal = "0 (no nominal voltage is selected)";
  // The table counts stages from 0, the texts from 1.
  const std::string stage = std::to_string(field->stage + 1);
  const FieldRange range = fieldRange(field->limit, limitInputs(field->stage));
  const std::string decimals = field->decimals > 0 ? ", one decimal" : ", whole numbers";
  switch (field->limit) {
    case FieldLimit::NominalVoltage: {
      std::string entries;
      for (std::size_t i = 0; i < c_.Cmb0NV.entries.size(); ++i) {
        // The first entry gets no separator, the last one " or " and those between a comma, which
        // gives "12V, 24V or 48V" for three entries.
        entries += (i == 0                              ? ""
                    : i + 1 == c_.Cmb0NV.entries.size() ? " or "
                                                        : ", ") +
                   c_.Cmb0NV.entries[i];
      }
      return c_.Cmb0NV.enabled ? entries : c_.Cmb0NV.text() + ", fixed by the charger's model";
    }
    case FieldLimit::StageCount:
      // front() and back() need at least one entry.
      if (c_.Cmb2Total.entries.empty()) return "not held";
      return c_.Cmb2Total.entries.front() + " to " + c_.Cmb2Total.entries.back();
    case FieldLimit::TotalTime:
      return numberText(range.floor) + " to " + numberText(range.ceiling) + ", whole hours";
    case FieldLimit::ProtectionVoltage:
      return "follows the nominal voltage";
    case FieldLimit::StageCurrent:
      if (!nominal) return noNominal;
      return numberText(range.floor) + " to " + numberText(range.ceiling) + decimals;
    case FieldLimit::StageVoltage:
      if (!nominal) return noNominal;
      // The bounds are rounded inwards, so a range of 11.85 to 14.15 is worded as 11.9 to 14.1.
      return floorText(range.floor) + " to " + ceilingText(range.ceiling) + decimals;
    case FieldLimit::VoltageCondition:
      if (!nominal) return noNominal;
      // substr(1) drops the comma that decimals begins with, so the text ends in "; one decimal"
      // and not in ";, one decimal".
      return floorText(q_.CondVoltMin) + " to " + ceilingText(q_.CondVoltMax) +
             ", and at most stage " + stage + "'s voltage less " + numberText(q_.VoltMargin) + ";" +
             decimals.substr(1);
    case FieldLimit::CurrentCondition:
      if (!nominal) return noNominal;
      return numberText(range.floor) + " to stage " + stage + "'s current less 1" + decimals;
    case FieldLimit::TimeCondition:
      return numberText(range.floor) + " to " + numberText(range.ceiling) +
             " whole minutes; the times of all stages together at most " +
             numberText(kMinutesPerHour) + " x " + controlName({Ctl::Txt1, 4});
    case FieldLimit::UnusedCondition:
      return field->scale == FieldScale::Combiner
                 ? "none (a transition moves on only by voltage, current or time)"
                 : "not held; only \"none\" is written";
    case FieldLimit::AnyStage:
      if (field->scale == FieldScale::Target) return "another active stage; the write sends none";
      return field->scale == FieldScale::Combiner
                 ? "none, and or or"
                 : "not held; the write sends these conditions cleared";
    case FieldLimit::None:
      break;
  }
  if (field->scale == FieldScale::Combiner) return "none, and or or";
  if (field->id == CtlId{Ctl::Txt1, 0}) return "not held; sent in kelvin";
  if (field->scale == FieldScale::NotSent) return "not held; kept, never sent";
  return "not held";
}

}  // namespace qlx
