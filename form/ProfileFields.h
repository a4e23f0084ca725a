#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "form/ControlId.h"
#include "form/ProfileStore.h"
#include "link/Requests.h"

namespace qlx {

// The field table: every field of a charging profile, once. Its control and place in the
// store, its place in the profile reply and the write frames, its scale and decimals, its
// limits, whether the window shows it, its key in a profile file and the name a person reads.
// The reply decoder, the write frames, the read-back, the corrections, the check, the limit
// texts, the profile files and `qlxctl fields` all read it.

/// The five groups of a profile: one part of each profile in the reply, one write page each.
enum class ProfileGroup { General, Protection, Stages, NextConditions, AnyConditions };

/// How a field's text is carried as a number in the reply and the write frames.
enum class FieldScale {
  Whole,             ///< x 1
  Tenths,            ///< x 10
  Hundredths,        ///< x 100
  Kelvin,            ///< whole degrees + 273
  KelvinFromZero,    ///< as Kelvin; a reply below 0 °C reads as 0
  CurrentCondition,  ///< x 10 while a model code is known, whole amperes (rounded down) before
  NotSent,           ///< kept in the store; the write carries the charger's unset marker
  Combiner,          ///< the entry index of a combiner list, the low digit of its byte
  Target,            ///< the 0-based target stage of an any-stage row
  StageCount,        ///< the number of stages: derived from the reply, a count in the frame
};

/// Which limits hold a field; fieldRange gives the numbers.
enum class FieldLimit {
  None,               ///< kept as read, not held
  NominalVoltage,     ///< one of the entries 12V, 24V, 48V
  StageCount,         ///< 1 to 4
  TotalTime,          ///< 4 to 24 whole hours
  ProtectionVoltage,  ///< follows the nominal voltage
  StageVoltage,       ///< the nominal voltage up to the lower of the protection voltage less the
                      ///< margin and the absolute ceiling
  StageCurrent,       ///< 2 A up to the rated current
  VoltageCondition,   ///< its floor and ceiling, and at most its stage's voltage less the margin
  CurrentCondition,   ///< 1 A up to its stage's current less 1 A
  TimeCondition,      ///< whole minutes up to a day; all of them together at most the total time
  UnusedCondition,    ///< a kind a transition cannot move on by: only "none" is written
  AnyStage,           ///< any-stage conditions: the write sends them cleared
};

/// One field of a profile.
struct ProfileField {
  CtlId id;
  ProfileGroup group;
  /// The store array (ProfGeneral … ProfTarget by group) and element that holds the field; a
  /// condition's combiner and value share one element ("114.4").
  int element = 0;
  /// The first byte of the field in profile 1's part of the reply, and its size (1 or 2). A
  /// write page carries its group's fields in the same order and sizes. A stage count has
  /// none (size 0).
  std::size_t replyByte = 0;
  std::size_t size = 2;
  FieldScale scale = FieldScale::Whole;
  /// Decimals the field keeps (0 or 1).
  int decimals = 0;
  /// The window shows the field (for a stage or transition within the number of stages).
  bool shown = false;
  FieldLimit limit = FieldLimit::None;
  /// The stage of a stage field or the row of a condition (0-based), else 0.
  int stage = 0;
  /// The condition kind c of a condition, else -1.
  int kind = -1;
  /// Its key in a profile file, its meaning there and its unit (empty for a list or a count).
  std::string key;
  std::string meaning;
  std::string unit;
  /// The name a person reads, as the window's captions say it: "Stage 1 charging voltage",
  /// "Stage 2 to 3, time above" (FieldText says it for the stages shown).
  std::string name;
};

/// Every field, in the order a profile file holds them and a load enters them: the nominal
/// voltage, the total time, the general and protection settings, the number of stages, the
/// stages, the next-stage conditions (combiner before value), the any-stage rows.
const std::vector<ProfileField>& profileFields();
/// The row of one field; null for a control that is no profile field.
const ProfileField* profileField(CtlId id);
/// The fields of one group, in the order its write page carries them.
std::vector<const ProfileField*> groupFields(ProfileGroup group);

/// The element of profile p of the store, or of a profile as the store holds it (p = 0), that
/// holds a field. Every element of ProfileTexts is the place of some row.
template <std::size_t Profiles>
std::string& storeText(ProfileTexts<Profiles>& store, int p, const ProfileField& field);
template <std::size_t Profiles>
const std::string& storeText(const ProfileTexts<Profiles>& store, int p, const ProfileField& field);

// The reply to the profile request.
/// Its size is kProfileReplyBytes (link/Requests.h); the bytes read from it are 0 to 799.
inline constexpr std::size_t kProfileReplyReadBytes = 800;
/// Where profile 2's part of a group begins, counted from profile 1's.
std::size_t secondProfileOffset(ProfileGroup group);
/// Stage and condition rows: 7 of each, 8 condition kinds in a row.
inline constexpr int kStageRows = 7;
inline constexpr int kConditionKinds = 8;
/// Stages and transitions the window offers: the entries of Cmb2Total.
inline constexpr int kShownStages = 4;
/// A condition row in the reply: lead byte, then a combiner byte and a two-byte value per kind.
inline constexpr std::size_t kConditionRowBytes = 25;
/// Stages of a profile whose voltage is at least this are counted as its stages.
inline constexpr double kLowestStageVolts = 5.0;

/// The condition kind c that a limit holds in the next-stage table (0 for VoltageCondition,
/// 4 for CurrentCondition, 5 for TimeCondition), -1 for a limit of no condition.
int conditionKind(FieldLimit limit);
/// True for the kinds a transition may move on by: voltage, current and time.
bool usableConditionKind(int kind);
/// True for the kinds whose controls the editor shows in a transition in use: the usable ones
/// and the temperature, whose controls stand only on the undisplayed group page.
bool editorShowsConditionKind(int kind);
/// A condition of a row: {Txt3, 8k + c} and the like.
inline CtlId conditionId(Ctl ctl, int row, int kind) {
  return {ctl, kConditionKinds * row + kind};
}

/// The combiner lists' entries, by entry index.
inline constexpr std::array<std::string_view, 3> kCombinerNames{"none", "and", "or"};
inline constexpr int kCombinerNone = 0;
inline constexpr int kCombinerAnd = 1;
inline constexpr int kCombinerOr = 2;
/// The entry index a stored condition text begins with; 0 ("none") for anything else.
int storedCombiner(std::string_view stored);
/// The value part of a stored condition text.
std::string storedConditionValue(const std::string& stored);

// The limits, as functions of the nominal voltage (its entry in Cmb0NV, -1 for none) and the
// rated current.
/// The entries of the nominal-voltage list: 12V, 24V, 48V.
inline constexpr int kNominalEntries = 3;
/// m: the nominal voltage divided by 6 (2, 4, 8), 1 without a nominal voltage.
double nominalStep(int nominalEntry);
/// The nominal voltage of an entry (12, 24, 48), 0 for none.
double nominalVolts(int nominalEntry);
/// The margin below the protection voltage and a stage's voltage: m / 10.
double voltMargin(int nominalEntry);
/// The protection voltage set from the nominal voltage: 9m, 0 without one.
double protectionVolts(int nominalEntry);
/// The floor and ceiling of a voltage condition: 6m and 8m, less the margin.
double conditionVoltsFloor(int nominalEntry);
double conditionVoltsCeiling(int nominalEntry);

/// What a field's limits depend on besides the nominal voltage.
struct LimitInputs {
  int nominalEntry = -1;
  int ratedCurrent = 0;
  double protectionVoltage = 0.0;  ///< the value of Txt1(1)
  double voltMargin = 0.0;         ///< the margin the editor derived (VoltMargin)
  double condVoltMin = 0.0;        ///< CondVoltMin
  double condVoltMax = 0.0;        ///< CondVoltMax
  double stageVoltage = 0.0;       ///< the voltage of the field's stage
  double stageCurrent = 0.0;       ///< the current of the field's stage
};

/// The range a held field keeps.
struct FieldRange {
  double floor = 0.0;
  double ceiling = 0.0;
};

/// The range of a field held by TotalTime, StageVoltage, StageCurrent, VoltageCondition,
/// CurrentCondition or TimeCondition (the time's own ceiling, a day); {0, 0} for others.
FieldRange fieldRange(FieldLimit limit, const LimitInputs& in);
/// The total time's limits in hours, and a time condition's in minutes.
inline constexpr double kMinTotalHours = 4;
inline constexpr double kMaxTotalHours = 24;
inline constexpr long kMaxStageMinutes = 1440;
inline constexpr double kMinutesPerHour = 60;

}  // namespace qlx
