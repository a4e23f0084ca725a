#include "profile/ProfileFindings.h"

#include <algorithm>
#include <iterator>
#include <tuple>

#include "form/ControlTable.h"
#include "link/Val.h"
#include "profile/FieldEncoding.h"
#include "profile/FieldLimits.h"

namespace qlx {

namespace {

constexpr int kNone = 0;
constexpr int kAnd = 1;
constexpr int kOr = 2;

/// The window shows the total time, the number of stages and the stage fields first, then
/// each condition's value beside its combiner; the general settings it never shows come last.
std::tuple<int, int, int> windowOrder(CtlId id) {
  constexpr Ctl kLeading[] = {Ctl::Txt1, Ctl::Cmb2Total, Ctl::Txt2};
  const auto at = std::find(std::begin(kLeading), std::end(kLeading), id.ctl);
  if (at != std::end(kLeading)) return {static_cast<int>(at - std::begin(kLeading)), id.index, 0};
  if (id.ctl == Ctl::Txt0) return {4, id.index, 0};
  return {3, id.index, id.ctl == Ctl::Cmb3Type ? 1 : 0};
}

}  // namespace

bool ProfileFindings::consistent() const {
  return nominalSelected && !timeSumExceeded && !profilesIncomplete &&
         std::none_of(judged.begin(), judged.end(), [](const Judged& j) { return j.wrong; });
}

bool ProfileFindings::writeRefused() const {
  return profilesIncomplete || !notEncodable().empty();
}

std::vector<Judged> ProfileFindings::notEncodable() const {
  std::vector<Judged> found;
  std::copy_if(judged.begin(), judged.end(), std::back_inserter(found),
               [](const Judged& j) { return j.wrong && j.rule == ProfileRule::NotEncodable; });
  std::stable_sort(found.begin(), found.end(), [](const Judged& a, const Judged& b) {
    return windowOrder(a.id) < windowOrder(b.id);
  });
  return found;
}

std::vector<Judged> ProfileFindings::wrong() const {
  std::vector<Judged> found;
  std::copy_if(judged.begin(), judged.end(), std::back_inserter(found),
               [](const Judged& j) { return j.wrong; });
  std::stable_sort(found.begin(), found.end(), [](const Judged& a, const Judged& b) {
    return windowOrder(a.id) < windowOrder(b.id);
  });
  // A control wrong by two rules is named once, by the first.
  std::vector<Judged> once;
  for (const Judged& j : found) {
    if (std::none_of(once.begin(), once.end(), [&](const Judged& o) { return o.id == j.id; }))
      once.push_back(j);
  }
  return once;
}

namespace {

/// Every value the write of all pages would send that its field's encoding cannot carry. It
/// comes after the other rules, so that its red is the colour that stays.
void judgeEncoding(const Controls& c, const CheckLimits& limits, ProfileFindings& f) {
  const auto check = [&](CtlId id) {
    const std::string& text = findTextField(c, id)->text;
    if (encodedValue(id, text, limits.modelCodeKnown)) return;
    f.judged.push_back({id, true, ProfileRule::NotEncodable,
                        controlName(id) + ": " + text +
                            " cannot be written back to the charger (outside the range of "
                            "its field)"});
  };
  // The general settings go out only while the nominal voltage is free to choose.
  if (c.Cmb0NV.enabled) {
    for (int i = 1; i < 6; ++i) check({Ctl::Txt0, i});
  }
  for (int i : {0, 1, 4}) check({Ctl::Txt1, i});
  if (c.Cmb2Total.index < 0) return;
  const int n = static_cast<int>(Val(c.Cmb2Total.text()));
  for (int j = 0; j < 2 * n; ++j) check({Ctl::Txt2, j});
  for (int e = 0; e < 8 * n; ++e) check({Ctl::Txt3, e});
}

void judgeRules(const Controls& c, const CheckLimits& limits, ProfileFindings& f) {
  const int nominalEntry = c.Cmb0NV.index;
  const double m = static_cast<double>(1 << (nominalEntry + 1));
  // Without a nominal voltage nothing can be judged, but nothing is marked for it either.
  f.nominalSelected = nominalEntry >= 0;
  const auto judge = [&f](CtlId id, bool wrong, ProfileRule rule) {
    f.judged.push_back({id, wrong, rule});
  };

  const double totalHours = Val(c.Txt1[4].text);
  judge({Ctl::Txt1, 4}, below(totalHours, 4) || above(totalHours, 24), ProfileRule::TotalTime);
  if (c.Cmb2Total.index < 0) {
    judge({Ctl::Cmb2Total}, true, ProfileRule::StageCount);
    return;
  }
  judge({Ctl::Cmb2Total}, false, ProfileRule::StageCount);
  const int n = static_cast<int>(Val(c.Cmb2Total.text()));

  const double nominal = Val(c.Cmb0NV.text());
  const double protectionCeiling = Val(c.Txt1[1].text) - m / 10.0;
  for (int j = 0; j < 2 * n; ++j) {
    const double v = Val(c.Txt2[j].text);
    if (j % 2 == 0) {
      judge({Ctl::Txt2, j}, below(v, nominal) || above(v, protectionCeiling) || above(v, 8 * m),
            ProfileRule::StageVoltage);
    } else {
      judge({Ctl::Txt2, j}, below(v, 2) || above(v, limits.RatedCurrent),
            ProfileRule::StageCurrent);
    }
  }

  // Every transition but the last, which returns to stage 1 and is left as it is.
  for (int e = 0; e < 8 * (n - 1); ++e) {
    const int kind = e % 8;
    const int k = (e - kind) / 8;
    const bool used = c.Cmb3Type[e].index != kNone;
    const double v = Val(c.Txt3[e].text);
    if (kind == 0 && used) {
      const int stageVoltage = 2 * k;
      const double stageCeiling = Val(c.Txt2[stageVoltage].text) - limits.VoltMargin;
      judge({Ctl::Txt3, e},
            below(v, limits.CondVoltMin) || above(v, limits.CondVoltMax) || above(v, stageCeiling),
            ProfileRule::VoltageCondition);
    } else if (kind == 4 && used) {
      const double stageCeiling = Val(c.Txt2[2 * k + 1].text) - 1.0;
      judge({Ctl::Txt3, e}, below(v, 1) || above(v, stageCeiling), ProfileRule::CurrentCondition);
    } else if (kind != 0 && kind != 4 && kind != 5) {
      // A transition may move on only by voltage, current or time. The time condition's own
      // test is the time sum below, over the same transitions and the last.
      f.combinerResets.push_back(e);
    }
  }

  // "and" and "or" cannot be mixed within one transition.
  for (int k = 0; k < n; ++k) {
    const int kinds[] = {8 * k, 8 * k + 4, 8 * k + 5};
    bool anyAnd = false;
    bool anyOr = false;
    for (int e : kinds) {
      anyAnd = anyAnd || c.Cmb3Type[e].index == kAnd;
      anyOr = anyOr || c.Cmb3Type[e].index == kOr;
    }
    for (int e : kinds) {
      judge({Ctl::Cmb3Type, e}, anyAnd && anyOr && c.Cmb3Type[e].index != kNone,
            ProfileRule::MixedCombiners);
    }
  }

  // What goes out: a time is never negative.
  long minutes = 0;
  for (int k = 0; k < n; ++k) minutes += std::max(0L, wholeMinutes(c.Txt3[8 * k + 5].text));
  const bool tooLong = above(static_cast<double>(minutes), 60.0 * totalHours);
  for (int k = 0; k < n; ++k) {
    judge({Ctl::Txt3, 8 * k + 5}, tooLong && Val(c.Txt3[8 * k + 5].text) > 0.0f,
          ProfileRule::TimeSum);
  }
  f.timeSumExceeded = tooLong;
}

}  // namespace

ProfileFindings findProfileConflicts(const Controls& c, const CheckLimits& limits) {
  ProfileFindings f;
  f.profilesIncomplete = limits.profilesIncomplete;
  judgeRules(c, limits, f);
  judgeEncoding(c, limits, f);
  return f;
}

}  // namespace qlx
