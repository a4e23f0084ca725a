#include <algorithm>

#include "form/Keys.h"
#include "form/ProfileFields.h"
#include "link/FutFilterData.h"
#include "link/NumberText.h"
#include "link/Val.h"
#include "platform/Dialogs.h"
#include "profile/FieldLimits.h"
#include "profile/ProfileEditor.h"

namespace qlx {

namespace {

constexpr const char* kTotalTimeMessage = "Total time exceed protection time!";

/// The field's text rounded to its decimals (FutFilterData's modes: a whole number, or one
/// decimal where the value has one).
std::string rounded(const TextField& field, CtlId id) {
  return FutFilterData(field.text, profileField(id)->decimals);
}

}  // namespace

// Entering a field selects its whole text, so that typing replaces it. The face calls these
// when its widget gains the focus; the selection is set here as well, since setFocus selects
// only when the focus really moves.
void ProfileEditor::selectWholeText(CtlId id) {
  form_.setFocus(id);
  if (const auto* f = findTextField(c_, id)) {
    form_.setSelection(id, 0, static_cast<int>(f->text.size()));
  }
}

void ProfileEditor::Txt1_GotFocus(int i) {
  selectWholeText({Ctl::Txt1, i});
}

void ProfileEditor::Txt2_GotFocus(int i) {
  selectWholeText({Ctl::Txt2, i});
}

void ProfileEditor::Txt3_GotFocus(int i) {
  selectWholeText({Ctl::Txt3, i});
}

void ProfileEditor::Txt1_KeyUp(int, int) {
  // Enter leaves the focus in the maximum total time: it is the only field of its frame.
}

void ProfileEditor::Txt2_KeyUp(int i, int keyCode) {
  if (keyCode != kKeyEnter || i < 0 || i + 1 >= static_cast<int>(c_.Txt2.size())) return;
  // Voltage, current, next stage's voltage, …: the shown fields in the order of entry.
  if (c_.Txt2[i + 1].visible) form_.setFocus({Ctl::Txt2, i + 1});
}

void ProfileEditor::Txt3_KeyUp(int i, int keyCode) {
  if (i < 0 || i >= static_cast<int>(c_.Txt3.size())) return;
  const CtlId id{Ctl::Txt3, i};
  // A longer time than a day never stays in the field, not even while it is typed.
  if (profileField(id)->limit == FieldLimit::TimeCondition &&
      above(Val(c_.Txt3[i].text), kMaxStageMinutes)) {
    form_.setText(id, std::to_string(kMaxStageMinutes));
    form_.setSelection(id, static_cast<int>(c_.Txt3[i].text.size()), 0);
  }
  // A field that cannot take the focus (hidden, disabled, past the end) is skipped silently.
  if (keyCode == kKeyEnter && i + 1 < static_cast<int>(c_.Txt3.size())) {
    form_.setFocus({Ctl::Txt3, i + 1});
  }
}

LimitInputs ProfileEditor::limitInputs(int stage) const {
  LimitInputs in;
  in.nominalEntry = c_.Cmb0NV.index;
  in.ratedCurrent = charger_.RatedCurrent;
  in.protectionVoltage = Val(c_.Txt1[1].text);
  in.voltMargin = q_.VoltMargin;
  in.condVoltMin = q_.CondVoltMin;
  in.condVoltMax = q_.CondVoltMax;
  if (stage >= 0 && stage < kStageRows) {
    in.stageVoltage = Val(c_.Txt2[2 * static_cast<std::size_t>(stage)].text);
    in.stageCurrent = Val(c_.Txt2[2 * static_cast<std::size_t>(stage) + 1].text);
  }
  return in;
}

void ProfileEditor::holdTo(CtlId id, const FieldRange& range, bool wholeLimits) {
  // Every correction is a change of text: it is stored and checked again at once, so the
  // value is read afresh before each rule.
  const auto value = [&] { return static_cast<double>(Val(findTextField(c_, id)->text)); };
  if (below(value(), range.floor)) {
    form_.setText(id, wholeLimits ? numberText(range.floor) : floorText(range.floor));
  }
  if (above(value(), range.ceiling)) {
    form_.setText(id, wholeLimits ? numberText(range.ceiling) : ceilingText(range.ceiling));
  }
}

void ProfileEditor::Txt1_LostFocus(int i) {
  const CtlId id{Ctl::Txt1, i};
  const ProfileField* field = profileField(id);
  if (field == nullptr || field->limit != FieldLimit::TotalTime) return;
  form_.setText(id, rounded(c_.Txt1[i], id));
  holdTo(id, fieldRange(field->limit, limitInputs(-1)), true);
}

void ProfileEditor::Txt2_LostFocus(int i) {
  const CtlId id{Ctl::Txt2, i};
  const ProfileField* field = profileField(id);
  if (field == nullptr) return;
  form_.setText(id, rounded(c_.Txt2[i], id));
  const bool nominalSelected = c_.Cmb0NV.index >= 0;
  const FieldRange range = fieldRange(field->limit, limitInputs(field->stage));

  if (field->limit == FieldLimit::StageCurrent) {
    if (!nominalSelected) {
      form_.setText(id, "0");
      return;
    }
    holdTo(id, range, true);
    return;
  }

  if (!nominalSelected) {
    form_.setText(id, "0");
  } else {
    holdTo(id, range, false);
  }
  if (below(Val(c_.Txt2[i].text), 0)) form_.setText(id, "0");
}

void ProfileEditor::Txt3_LostFocus(int i) {
  const CtlId id{Ctl::Txt3, i};
  const ProfileField* field = profileField(id);
  if (field == nullptr) return;
  auto value = [&] { return static_cast<double>(Val(c_.Txt3[i].text)); };
  const bool nominalSelected = c_.Cmb0NV.index >= 0;
  const FieldRange range = fieldRange(field->limit, limitInputs(field->stage));

  switch (field->limit) {
    case FieldLimit::VoltageCondition: {
      if (!nominalSelected) {
        form_.setText(id, "0");
      } else {
        // Rounded to the field's decimal first, then held to limits written with that
        // decimal: rounding after holding could carry the value past its limit again.
        form_.setText(id, rounded(c_.Txt3[i], id));
        holdTo(id, range, false);
      }
      if (below(value(), 0)) form_.setText(id, "0");
      return;
    }
    case FieldLimit::CurrentCondition: {
      if (!nominalSelected) {
        form_.setText(id, "0");
        return;
      }
      form_.setText(id, rounded(c_.Txt3[i], id));
      if (below(value(), range.floor)) form_.setText(id, numberText(range.floor));
      if (above(value(), range.ceiling)) form_.setText(id, ceilingText(range.ceiling));
      return;
    }
    case FieldLimit::TimeCondition: {
      form_.setText(id, rounded(c_.Txt3[i], id));
      // A time goes out as an unsigned number of minutes.
      if (below(value(), range.floor)) form_.setText(id, numberText(range.floor));
      long sum = 0;
      const int time = conditionKind(FieldLimit::TimeCondition);
      for (int j = 0; j < kStageRows; ++j) {
        const TextField& stageTime = c_.Txt3[conditionId(Ctl::Txt3, j, time).index];
        if (!stageTime.visible) break;
        sum += std::max(0L, wholeMinutes(stageTime.text));
      }
      // The value stays as entered: the check marks the times and keeps "OK" disabled.
      if (below(kMinutesPerHour * Val(c_.Txt1[4].text), static_cast<double>(sum))) {
        dialogs_.message(kTotalTimeMessage);
      }
      return;
    }
    default:
      return;
  }
}

}  // namespace qlx
