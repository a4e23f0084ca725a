#include "link/Val.h"
#include "profile/FieldLimits.h"
#include "shell/FrmMain.h"

namespace qlx {

namespace {

constexpr int kNone = 0;
constexpr int kAnd = 1;
constexpr int kOr = 2;

}  // namespace

// Runs after every change of a checked field or list, hundreds of times while a profile is
// loaded: it only compares values and sets colours (the setters do nothing when a colour is
// unchanged). It keeps no state between runs. Resetting a combiner runs the combiner handling
// and with it a complete inner run; the outer run goes on with its own verdict and sets
// "OK" last.
void FrmMain::CheckProfile() {
  bool ok = true;
  const int nominalEntry = c_.Cmb0NV.index;
  const double m = static_cast<double>(1 << (nominalEntry + 1));

  // Without a nominal voltage nothing can be judged, but nothing is marked for it either.
  if (nominalEntry < 0) ok = false;

  const double totalHours = Val(c_.Txt1[4].text);
  const bool totalWrong = Below(totalHours, 4) || Above(totalHours, 24);
  SetFore({Ctl::Txt1, 4}, totalWrong ? Colour::Red : Colour::ButtonText);
  if (totalWrong) ok = false;

  if (c_.Cmb2Total.index < 0) {
    SetBack({Ctl::Cmb2Total}, Colour::Red);
    SetEnabled({Ctl::CmdOK}, false);
    return;
  }
  SetBack({Ctl::Cmb2Total}, Colour::WindowBackground);
  const int n = static_cast<int>(Val(c_.Cmb2Total.text()));

  const double nominal = Val(c_.Cmb0NV.text());
  const double protectionCeiling = Val(c_.Txt1[1].text) - m / 10.0;
  for (int j = 0; j < 2 * n; ++j) {
    const double v = Val(c_.Txt2[j].text);
    const bool wrong = j % 2 == 0
                           ? Below(v, nominal) || Above(v, protectionCeiling) || Above(v, 8 * m)
                           : Below(v, 2) || Above(v, RatedCurrent);
    SetFore({Ctl::Txt2, j}, wrong ? Colour::Red : Colour::ButtonText);
    if (wrong) ok = false;
  }

  // Every transition but the last, which returns to stage 1 and is left as it is.
  for (int e = 0; e < 8 * (n - 1); ++e) {
    const int c = e % 8;
    const int k = (e - c) / 8;
    const bool used = c_.Cmb3Type[e].index != kNone;
    const double v = Val(c_.Txt3[e].text);
    if (c == 0 && used) {
      const double stageCeiling = Val(c_.Txt2[2 * k].text) - VoltMargin;
      const bool wrong = Below(v, CondVoltMin) || Above(v, CondVoltMax) || Above(v, stageCeiling);
      SetFore({Ctl::Txt3, e}, wrong ? Colour::Red : Colour::ButtonText);
      if (wrong) ok = false;
    } else if (c == 4 && used) {
      const double stageCeiling = Val(c_.Txt2[2 * k + 1].text) - 1.0;
      const bool wrong = Below(v, 1) || Above(v, stageCeiling);
      SetFore({Ctl::Txt3, e}, wrong ? Colour::Red : Colour::ButtonText);
      if (wrong) ok = false;
    } else if (c != 0 && c != 4 && c != 5) {
      // A transition may move on only by voltage, current or time. The time condition's own
      // test is the time sum below, over the same transitions and the last.
      SelectEntry({Ctl::Cmb3Type, e}, kNone);
    }
  }

  // "and" and "or" cannot be mixed within one transition.
  for (int k = 0; k < n; ++k) {
    const int kinds[] = {8 * k, 8 * k + 4, 8 * k + 5};
    bool anyAnd = false;
    bool anyOr = false;
    for (int e : kinds) {
      anyAnd = anyAnd || c_.Cmb3Type[e].index == kAnd;
      anyOr = anyOr || c_.Cmb3Type[e].index == kOr;
    }
    const bool mixed = anyAnd && anyOr;
    for (int e : kinds) {
      const bool red = mixed && c_.Cmb3Type[e].index != kNone;
      SetFore({Ctl::Cmb3Type, e}, red ? Colour::Red : Colour::Black);
    }
    if (mixed) ok = false;
  }

  long minutes = 0;
  for (int k = 0; k < n; ++k) minutes += WholeMinutes(c_.Txt3[8 * k + 5].text);
  const bool tooLong = Above(static_cast<double>(minutes), 60.0 * totalHours);
  for (int k = 0; k < n; ++k) {
    const bool red = tooLong && Val(c_.Txt3[8 * k + 5].text) > 0.0f;
    SetFore({Ctl::Txt3, 8 * k + 5}, red ? Colour::Red : Colour::Black);
  }
  if (tooLong) ok = false;

  // A write of all pages keeps "OK" disabled until it ends, whatever is edited meanwhile.
  SetEnabled({Ctl::CmdOK}, ok && !writingAll_);
}

}  // namespace qlx
