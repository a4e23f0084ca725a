#include <algorithm>

#include "form/Keys.h"
#include "link/FutFilterData.h"
#include "link/NumberText.h"
#include "link/Val.h"
#include "platform/Dialogs.h"
#include "profile/FieldLimits.h"
#include "profile/ProfileEditor.h"

namespace qlx {

namespace {

constexpr long kMaxStageMinutes = 1440;
constexpr const char* kTotalTimeMessage = "Total time exceed protection time!";

/// FutFilterData's modes: a whole number, or one decimal where the value has one.
constexpr int kNoDecimals = 0;
constexpr int kOneDecimal = 1;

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
  if (i % 8 == 5 && above(Val(c_.Txt3[i].text), kMaxStageMinutes)) {
    form_.setText(id, std::to_string(kMaxStageMinutes));
    form_.setSelection(id, static_cast<int>(c_.Txt3[i].text.size()), 0);
  }
  // A field that cannot take the focus (hidden, disabled, past the end) is skipped silently.
  if (keyCode == kKeyEnter && i + 1 < static_cast<int>(c_.Txt3.size())) {
    form_.setFocus({Ctl::Txt3, i + 1});
  }
}

void ProfileEditor::Txt1_LostFocus(int i) {
  if (i != 4) return;
  const CtlId id{Ctl::Txt1, 4};
  form_.setText(id, FutFilterData(c_.Txt1[4].text, kNoDecimals));
  if (below(Val(c_.Txt1[4].text), 4)) form_.setText(id, "4");
  if (above(Val(c_.Txt1[4].text), 24)) form_.setText(id, "24");
}

void ProfileEditor::Txt2_LostFocus(int i) {
  if (i < 0 || i >= static_cast<int>(c_.Txt2.size())) return;
  const CtlId id{Ctl::Txt2, i};
  // Every correction is a change of text: it is stored and checked again at once, so the
  // value is read afresh before each rule.
  auto value = [&] { return static_cast<double>(Val(c_.Txt2[i].text)); };
  form_.setText(id, FutFilterData(c_.Txt2[i].text, kOneDecimal));
  const int nominalEntry = c_.Cmb0NV.index;

  if (i % 2 == 1) {
    if (nominalEntry < 0) {
      form_.setText(id, "0");
      return;
    }
    if (below(value(), 2)) form_.setText(id, "2");
    if (above(value(), charger_.RatedCurrent))
      form_.setText(id, std::to_string(charger_.RatedCurrent));
    return;
  }

  if (nominalEntry < 0) {
    form_.setText(id, "0");
  } else {
    const float nominal = Val(c_.Cmb0NV.text());
    const float protectionCeiling = Val(c_.Txt1[1].text) - q_.VoltMargin;
    const float absoluteCeiling = 8.0f * static_cast<float>(1 << (nominalEntry + 1));
    if (below(value(), nominal)) form_.setText(id, floorText(nominal));
    if (above(value(), protectionCeiling)) form_.setText(id, ceilingText(protectionCeiling));
    if (above(value(), absoluteCeiling)) form_.setText(id, ceilingText(absoluteCeiling));
  }
  if (below(value(), 0)) form_.setText(id, "0");
}

void ProfileEditor::Txt3_LostFocus(int i) {
  if (i < 0 || i >= static_cast<int>(c_.Txt3.size())) return;
  const CtlId id{Ctl::Txt3, i};
  const int c = i % 8;
  const int k = (i - c) / 8;
  auto value = [&] { return static_cast<double>(Val(c_.Txt3[i].text)); };
  const bool nominalSelected = c_.Cmb0NV.index >= 0;

  switch (c) {
    case 0: {
      if (!nominalSelected) {
        form_.setText(id, "0");
      } else {
        // Rounded to the field's decimal first, then held to limits written with that
        // decimal: rounding after holding could carry the value past its limit again.
        form_.setText(id, FutFilterData(c_.Txt3[i].text, kOneDecimal));
        const int stageVoltage = 2 * k;
        const float stageCeiling = Val(c_.Txt2[stageVoltage].text) - q_.VoltMargin;
        if (below(value(), q_.CondVoltMin)) form_.setText(id, floorText(q_.CondVoltMin));
        if (above(value(), q_.CondVoltMax)) form_.setText(id, ceilingText(q_.CondVoltMax));
        if (above(value(), stageCeiling)) form_.setText(id, ceilingText(stageCeiling));
      }
      if (below(value(), 0)) form_.setText(id, "0");
      return;
    }
    case 4: {
      if (!nominalSelected) {
        form_.setText(id, "0");
        return;
      }
      form_.setText(id, FutFilterData(c_.Txt3[i].text, kOneDecimal));
      const float stageCeiling = Val(c_.Txt2[2 * k + 1].text) - 1.0f;
      if (below(value(), 1)) form_.setText(id, "1");
      if (above(value(), stageCeiling)) form_.setText(id, ceilingText(stageCeiling));
      return;
    }
    case 5: {
      form_.setText(id, FutFilterData(c_.Txt3[i].text, kNoDecimals));
      // A time goes out as an unsigned number of minutes.
      if (below(value(), 0)) form_.setText(id, "0");
      long sum = 0;
      for (int j = 0; j < 7 && c_.Txt3[8 * j + 5].visible; ++j) {
        sum += std::max(0L, wholeMinutes(c_.Txt3[8 * j + 5].text));
      }
      // The value stays as entered: the check marks the times and keeps "OK" disabled.
      if (below(60.0 * Val(c_.Txt1[4].text), static_cast<double>(sum))) {
        dialogs_.message(kTotalTimeMessage);
      }
      return;
    }
    default:
      return;
  }
}

}  // namespace qlx
