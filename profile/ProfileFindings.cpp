#include "profile/ProfileFindings.h"

#include <algorithm>
#include <iterator>
#include <tuple>

#include "form/ControlTable.h"
#include "form/ProfileFields.h"
#include "link/NumberText.h"
#include "link/Val.h"
#include "profile/FieldEncoding.h"
#include "profile/FieldLimits.h"

namespace qlx {

namespace {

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
  return nominalSelected && !timeSumExceeded && !profilesIncomplete && found.empty();
}

bool ProfileFindings::writeRefused() const {
  return profilesIncomplete || !notEncodable().empty();
}

bool ProfileFindings::marks(const Checked& c) const {
  return std::any_of(found.begin(), found.end(),
                     [&](const Finding& f) { return f.field == c.field && f.rule == c.rule; });
}

namespace {

std::vector<Finding> inWindowOrder(std::vector<Finding> found) {
  std::stable_sort(found.begin(), found.end(), [](const Finding& a, const Finding& b) {
    return windowOrder(a.field) < windowOrder(b.field);
  });
  return found;
}

}  // namespace

std::vector<Finding> ProfileFindings::notEncodable() const {
  std::vector<Finding> refusing;
  std::copy_if(found.begin(), found.end(), std::back_inserter(refusing),
               [](const Finding& f) { return f.severity == Severity::RefusesWrite; });
  return inWindowOrder(std::move(refusing));
}

std::vector<Finding> ProfileFindings::wrong() const {
  // A control wrong by two rules is named once, by the first.
  std::vector<Finding> once;
  for (const Finding& f : inWindowOrder(found)) {
    if (std::none_of(once.begin(), once.end(),
                     [&](const Finding& o) { return o.field == f.field; }))
      once.push_back(f);
  }
  return once;
}

namespace {

/// Every value the write of all pages would send that its field's encoding cannot carry. It
/// comes after the other rules, so that its red is the colour that stays.
void judgeEncoding(const Controls& c, const CheckLimits& limits, ProfileFindings& f) {
  const int n = c.Cmb2Total.index < 0 ? 0 : static_cast<int>(Val(c.Cmb2Total.text()));
  const auto check = [&](const ProfileField& field) {
    const std::string& text = findTextField(c, field.id)->text;
    if (encodedValue(field.id, text, limits.modelCodeKnown)) return;
    f.checked.push_back({field.id, ProfileRule::NotEncodable});
    f.found.push_back({field.id, ProfileRule::NotEncodable, Severity::RefusesWrite,
                       fieldLabel(field, n, limits.naming) + ": " +
                           fieldValueText(field, text, limits.naming) +
                           " cannot be written back to the charger (outside the range of "
                           "its field)"});
  };
  for (const ProfileField& field : profileFields()) {
    if (findTextField(c, field.id) == nullptr || field.scale == FieldScale::NotSent) continue;
    // The general settings go out only while the nominal voltage is free to choose; the
    // stages and transitions only as far as the number of stages; the any-stage rows cleared.
    if (field.group == ProfileGroup::General && !c.Cmb0NV.enabled) continue;
    if (field.group == ProfileGroup::AnyConditions) continue;
    if ((field.group == ProfileGroup::Stages || field.group == ProfileGroup::NextConditions) &&
        (c.Cmb2Total.index < 0 || field.stage >= n)) {
      continue;
    }
    check(field);
  }
}

/// What a finding says: the field as the naming names it, and the rule.
std::string findingText(const Controls& c, CtlId id, ProfileRule rule, FieldNaming naming) {
  const ProfileField* field = profileField(id);
  const int n = c.Cmb2Total.index < 0 ? 0 : static_cast<int>(Val(c.Cmb2Total.text()));
  std::string text = (field ? fieldLabel(*field, n, naming) : controlName(id)) + ": ";
  const TextField* entry = findTextField(c, id);
  const std::string value = entry ? entry->text : std::string{};
  switch (rule) {
    case ProfileRule::TotalTime:
      return text + value + " is not from " + numberText(kMinTotalHours) + " to " +
             numberText(kMaxTotalHours) + " hours";
    case ProfileRule::StageCount:
      return text + "no number of stages is selected";
    case ProfileRule::MixedCombiners:
      return text + "\"and\" and \"or\" are mixed within one transition";
    case ProfileRule::TimeSum:
      return text + "the times of all stages add up to more than the maximum total time";
    default:
      return text + (field ? fieldValueText(*field, value, naming) : value) +
             " is outside its limits";
  }
}

/// What the limits of a field of a stage (0-based; -1 for none) depend on.
LimitInputs inputsFor(const Controls& c, const CheckLimits& limits, int stage) {
  LimitInputs in;
  in.nominalEntry = c.Cmb0NV.index;
  in.ratedCurrent = limits.RatedCurrent;
  in.protectionVoltage = Val(c.Txt1[1].text);
  in.voltMargin = limits.VoltMargin;
  in.condVoltMin = limits.CondVoltMin;
  in.condVoltMax = limits.CondVoltMax;
  if (stage >= 0) {
    in.stageVoltage = Val(c.Txt2[2 * static_cast<std::size_t>(stage)].text);
    in.stageCurrent = Val(c.Txt2[2 * static_cast<std::size_t>(stage) + 1].text);
  }
  return in;
}

bool outside(double value, const FieldRange& range) {
  return below(value, range.floor) || above(value, range.ceiling);
}

ProfileRule ruleOf(FieldLimit limit) {
  switch (limit) {
    case FieldLimit::StageVoltage:
      return ProfileRule::StageVoltage;
    case FieldLimit::StageCurrent:
      return ProfileRule::StageCurrent;
    case FieldLimit::VoltageCondition:
      return ProfileRule::VoltageCondition;
    case FieldLimit::CurrentCondition:
      return ProfileRule::CurrentCondition;
    default:
      return ProfileRule::TotalTime;
  }
}

void judgeRules(const Controls& c, const CheckLimits& limits, ProfileFindings& f) {
  // Without a nominal voltage nothing can be judged, but nothing is marked for it either.
  f.nominalSelected = c.Cmb0NV.index >= 0;
  const auto judge = [&](CtlId id, bool wrong, ProfileRule rule) {
    f.checked.push_back({id, rule});
    if (wrong)
      f.found.push_back({id, rule, Severity::BlocksOk, findingText(c, id, rule, limits.naming)});
  };
  const auto judgeRange = [&](const ProfileField& field) {
    const double v = Val(findTextField(c, field.id)->text);
    judge(field.id, outside(v, fieldRange(field.limit, inputsFor(c, limits, field.stage))),
          ruleOf(field.limit));
  };

  const double totalHours = Val(c.Txt1[4].text);
  judge({Ctl::Txt1, 4}, outside(totalHours, fieldRange(FieldLimit::TotalTime, {})),
        ProfileRule::TotalTime);
  if (c.Cmb2Total.index < 0) {
    judge({Ctl::Cmb2Total}, true, ProfileRule::StageCount);
    return;
  }
  judge({Ctl::Cmb2Total}, false, ProfileRule::StageCount);
  const int n = static_cast<int>(Val(c.Cmb2Total.text()));

  for (const ProfileField* field : groupFields(ProfileGroup::Stages)) {
    if (field->stage < n) judgeRange(*field);
  }

  // Every transition but the last, which returns to stage 1 and is left as it is.
  for (const ProfileField* field : groupFields(ProfileGroup::NextConditions)) {
    if (field->stage >= n - 1 || field->scale == FieldScale::Combiner) continue;
    const bool used = c.Cmb3Type[field->id.index].index != kCombinerNone;
    if (field->limit == FieldLimit::VoltageCondition ||
        field->limit == FieldLimit::CurrentCondition) {
      if (used) judgeRange(*field);
    } else if (field->limit == FieldLimit::UnusedCondition) {
      // A transition may move on only by voltage, current or time. The time condition's own
      // test is the time sum below, over the same transitions and the last.
      f.combinerResets.push_back(field->id.index);
    }
  }

  // "and" and "or" cannot be mixed within one transition.
  for (int k = 0; k < n; ++k) {
    bool anyAnd = false;
    bool anyOr = false;
    for (int kind = 0; kind < kConditionKinds; ++kind) {
      if (!usableConditionKind(kind)) continue;
      const int entry = c.Cmb3Type[conditionId(Ctl::Cmb3Type, k, kind).index].index;
      anyAnd = anyAnd || entry == kCombinerAnd;
      anyOr = anyOr || entry == kCombinerOr;
    }
    for (int kind = 0; kind < kConditionKinds; ++kind) {
      if (!usableConditionKind(kind)) continue;
      const CtlId id = conditionId(Ctl::Cmb3Type, k, kind);
      judge(id, anyAnd && anyOr && c.Cmb3Type[id.index].index != kCombinerNone,
            ProfileRule::MixedCombiners);
    }
  }

  // What goes out: a time is never negative.
  const int time = conditionKind(FieldLimit::TimeCondition);
  long minutes = 0;
  for (int k = 0; k < n; ++k) {
    minutes += std::max(0L, wholeMinutes(c.Txt3[conditionId(Ctl::Txt3, k, time).index].text));
  }
  const bool tooLong = above(static_cast<double>(minutes), kMinutesPerHour * totalHours);
  for (int k = 0; k < n; ++k) {
    const CtlId id = conditionId(Ctl::Txt3, k, time);
    judge(id, tooLong && Val(c.Txt3[id.index].text) > 0.0f, ProfileRule::TimeSum);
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
