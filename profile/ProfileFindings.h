#pragma once

#include <string>
#include <vector>

#include "form/ControlId.h"
#include "form/Controls.h"
#include "form/FieldText.h"

namespace qlx {

/// The rule an entry breaks.
enum class ProfileRule {
  TotalTime,         ///< the maximum total time lies outside 4 to 24 hours
  StageCount,        ///< no number of stages is selected
  StageVoltage,      ///< below the nominal voltage, above the protection voltage or the ceiling
  StageCurrent,      ///< below 2 A or above the rated current
  VoltageCondition,  ///< outside its floor and ceiling, or above its stage less the margin
  CurrentCondition,  ///< below 1 A or above its stage's current less 1 A
  MixedCombiners,    ///< "and" and "or" within one transition
  TimeSum,           ///< the time conditions add up to more than the maximum total time
  NotEncodable,      ///< a value that cannot go back to the charger in its field's encoding
};

/// How much a finding weighs.
enum class Severity {
  BlocksOk,      ///< a wrong or conflicting entry: marked red, and "OK" stays disabled
  RefusesWrite,  ///< cannot be sent as it is: marked red, and even a direct "OK" writes nothing
};

/// One fault the check finds: the field, the rule it breaks, its weight, and what it says.
struct Finding {
  CtlId field;
  ProfileRule rule = ProfileRule::TotalTime;
  Severity severity = Severity::BlocksOk;
  std::string text{};
};

/// One control the check judged by one rule, faulty or not: its colour follows the verdict.
struct Checked {
  CtlId field;
  ProfileRule rule = ProfileRule::TotalTime;
};

/// What the consistency check finds in the fields.
struct ProfileFindings {
  /// Every control judged, wrong or not, in the order the check reaches them.
  std::vector<Checked> checked;
  /// The faults among them, in the same order.
  std::vector<Finding> found;
  /// Cmb3Type entries of kinds a transition cannot move on by, to be put back to "none".
  std::vector<int> combinerResets;
  /// False when no nominal voltage is selected: nothing can be judged, so "OK" stays off.
  bool nominalSelected = true;
  /// The time conditions add up to more than the maximum total time (the times of zero that
  /// add nothing are not marked).
  bool timeSumExceeded = false;
  /// The last profile read was cut short: the store is not the charger's profiles.
  bool profilesIncomplete = false;

  /// True when "OK" may write the profile.
  bool consistent() const;
  /// True when writing would send something other than the charger's profile or the fields:
  /// a cut profile read or a value that cannot be encoded. Even a direct "OK" refuses then.
  bool writeRefused() const;
  /// True when a control breaks the rule it was checked by: it is marked red.
  bool marks(const Checked& checked) const;
  /// The values that cannot be encoded, in window order.
  std::vector<Finding> notEncodable() const;
  /// The wrong controls in window order: Txt1(4), Cmb2Total, the stage fields, then each
  /// condition's value before its combiner.
  std::vector<Finding> wrong() const;
};

/// The limits the check compares with, besides the fields themselves.
struct CheckLimits {
  float VoltMargin = 0.0f;
  float CondVoltMin = 0.0f;
  float CondVoltMax = 0.0f;
  int RatedCurrent = 0;
  /// A known model code: the current condition goes out in tenths of an ampere.
  bool modelCodeKnown = true;
  bool profilesIncomplete = false;
  /// How the findings' texts name a field.
  FieldNaming naming = FieldNaming::Window;
};

/// Judges the shown profile rule by rule. It changes nothing: CheckProfile applies it.
ProfileFindings findProfileConflicts(const Controls& c, const CheckLimits& limits);

}  // namespace qlx
