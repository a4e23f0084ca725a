/*
 * Builds the single table that describes each field of a charging profile, and answers questions
 * about it. makeFields turns the byte layout below and the condition kinds into rows, and
 * profileFields builds them on its first call and keeps them for the life of the program.
 * profileField and groupFields hand out pointers into that table, while storeText uses a row's
 * group and element to reach the text in a profile store. The remaining functions read a stored
 * condition text, classify condition kinds and derive voltage limits from the nominal-voltage
 * entry; fieldRange combines these limits with the values its caller supplies.
 */
#include "form/ProfileFields.h"

#include <algorithm>
#include <cmath>

namespace qlx {

namespace {

// The reply to 850359AA000D, by byte offset of profile 1 (profile 2 follows each part of
// profile 1 for the settings, and the condition blocks after profile 1's two):
//
//   0-3                frame header, not examined
//   4-14    / 15-25    general settings
//   26-34   / 35-43    protection settings
//   44-71   / 72-99    stages 1-7: voltage, current
//   100-274 / 450-624  next-stage conditions: 7 rows of 25 bytes
//   275-449 / 625-799  any-stage conditions: 7 rows of 25 bytes
//
// A condition row: lead byte (the 0-based target stage in an any-stage block), then for each
// kind c a combiner byte (low digit: the entry index) and a two-byte value, FF FF for none.
constexpr std::size_t kGeneralStart = 4;
// secondProfileOffset halves the distance between neighbouring starts, so the settings parts must
// stay adjacent, with both profiles' shares equal in size.
constexpr std::size_t kProtectStart = 26;
constexpr std::size_t kStagesStart = 44;
constexpr std::size_t kNextStart = 100;
constexpr std::size_t kAnyStart = 275;
// Two bytes of voltage, then two of current.
constexpr std::size_t kStageBytes = 4;

/// A row of the condition kinds, shared by both condition tables.
struct ConditionKind {
  // key becomes part of the field's profile-file key, while meaning and name are appended to the
  // texts of the row the condition stands in.
  const char* key;
  const char* meaning;
  const char* unit;
  const char* name;
  FieldScale scale;
  int decimals;
  /// What holds it in a next-stage transition; the window shows the held kinds.
  FieldLimit limit;
  /// The editor shows its controls in a transition in use.
  bool editorShows;
};

// The position in this table is the kind number c. It fixes both the byte offset within a
// condition row and the store element, so entries cannot be reordered or inserted without breaking
// the reply layout. Only kinds 0, 4 and 5 have a limit other than UnusedCondition, which is what
// makes them usable.
constexpr ConditionKind kKinds[kConditionKinds] = {
    {"voltage_above_V", "battery voltage above", "V", "voltage above", FieldScale::Hundredths, 1,
     FieldLimit::VoltageCondition, true},
    {"voltage_rise_in_5_min", "battery voltage rise within 5 minutes", "",
     "voltage rise in 5 minutes", FieldScale::Tenths, 0, FieldLimit::UnusedCondition, false},
    {"temperature_above_C", "battery temperature above", "°C", "temperature above",
     FieldScale::KelvinFromZero, 0, FieldLimit::UnusedCondition, true},
    {"temperature_rise_C", "battery temperature rise above", "°C", "temperature rise above",
     FieldScale::Tenths, 0, FieldLimit::UnusedCondition, false},
    {"current_below_A", "charging current below", "A", "current below",
     FieldScale::CurrentCondition, 1, FieldLimit::CurrentCondition, true},
    {"time_in_stage_above_min", "time in the stage above", "min", "time above", FieldScale::Whole,
     0, FieldLimit::TimeCondition, true},
    {"charge_in_stage_above_Ah", "charge delivered in the stage above", "Ah", "charge above",
     FieldScale::Whole, 0, FieldLimit::UnusedCondition, false},
    {"charge_in_stage_percent", "charge in the stage, percent of the nominal capacity", "%",
     "charge in percent of capacity", FieldScale::Whole, 0, FieldLimit::UnusedCondition, false},
};

// Leaves stage at 0 and kind at -1, the defaults of ProfileField; callers that build stage or
// condition rows set them afterwards.
ProfileField field(CtlId id, ProfileGroup group, int element, std::size_t byte, std::size_t size,
                   FieldScale scale, int decimals, bool shown, FieldLimit limit, std::string key,
                   std::string meaning, std::string unit, std::string name) {
  ProfileField f;
  f.id = id;
  f.group = group;
  f.element = element;
  f.replyByte = byte;
  f.size = size;
  f.scale = scale;
  f.decimals = decimals;
  f.shown = shown;
  f.limit = limit;
  f.key = std::move(key);
  f.meaning = std::move(meaning);
  f.unit = std::move(unit);
  f.name = std::move(name);
  return f;
}

// Appends rows in profile-file order, which is not byte order: the total time stands second
// although it is the last protection setting in the reply. groupFields restores the byte order
// where it is needed.
std::vector<ProfileField> makeFields() {
  using G = ProfileGroup;
  using S = FieldScale;
  using L = FieldLimit;
  const std::size_t g = kGeneralStart;
  const std::size_t pr = kProtectStart;
  std::vector<ProfileField> f{
      field({Ctl::Cmb0NV}, G::General, 0, g, 2, S::Hundredths, 0, true, L::NominalVoltage,
            "nominal_voltage_V", "nominal battery voltage", "V", "Nominal battery voltage"),
      field({Ctl::Txt1, 4}, G::Protection, 4, pr + 7, 2, S::Whole, 0, true, L::TotalTime,
            "protection.total_time_max_h", "maximum total charging time of all stages", "h",
            "Maximum total charging time"),
      field({Ctl::Txt0, 1}, G::General, 1, g + 2, 2, S::Whole, 0, false, L::None,
            "general.capacity_Ah", "nominal battery capacity", "Ah", "Nominal battery capacity"),
      field({Ctl::Txt0, 2}, G::General, 2, g + 4, 2, S::Whole, 0, false, L::None,
            "general.temperature_compensation_mV", "charging voltage compensation per degree",
            "mV/°C", "Temperature compensation"),
      field({Ctl::Txt0, 3}, G::General, 3, g + 6, 2, S::Tenths, 1, false, L::None,
            "general.compensation_reference_C", "temperature at which no compensation applies",
            "°C", "Reference temperature for voltage"),
      field({Ctl::Txt0, 4}, G::General, 4, g + 8, 1, S::Whole, 0, false, L::None,
            "general.derating_A_per_C",
            "output current reduction per degree above the derating temperature", "A/°C",
            "Battery temperature derating"),
      field({Ctl::Txt0, 5}, G::General, 5, g + 9, 2, S::Tenths, 1, false, L::None,
            "general.derating_start_C", "temperature above which the current is reduced", "°C",
            "Reference temperature for derating"),
      field({Ctl::Txt1, 0}, G::Protection, 0, pr, 2, S::Kelvin, 0, false, L::None,
            "protection.battery_temperature_above_C", "protection battery temperature", "°C",
            "Protection battery temperature"),
      // Derived from the nominal voltage: a profile file does not carry it.
      field({Ctl::Txt1, 1}, G::Protection, 1, pr + 2, 2, S::Hundredths, 1, false,
            L::ProtectionVoltage, "", "protection battery voltage", "V",
            "Protection battery voltage"),
      field({Ctl::Txt1, 2}, G::Protection, 2, pr + 4, 2, S::NotSent, 0, false, L::None,
            "protection.charge_above_Ah", "protection charge amount (never sent)", "Ah",
            "Protection charge amount"),
      field({Ctl::Txt1, 3}, G::Protection, 3, pr + 6, 1, S::NotSent, 0, false, L::None,
            "protection.stage", "stage for the protection (never sent)", "", "Protection stage"),
      field({Ctl::Cmb2Total}, G::Stages, 0, 0, 0, S::StageCount, 0, true, L::StageCount,
            "stage_count", "number of stages", "", "Number of stages"),
  };
  // All seven stages get rows because the reply and the store hold seven; those past kShownStages
  // are only marked as not shown. Stage 3, for example, has its voltage at bytes 52-53 and its
  // current at 54-55, in store elements 5 and 6, since element 0 holds the stage count.
  for (int s = 1; s <= kStageRows; ++s) {
    const std::string number = std::to_string(s);
    const std::string key = "stages.stage" + number;
    const std::size_t at = kStagesStart + kStageBytes * static_cast<std::size_t>(s - 1);
    const bool shown = s <= kShownStages;
    ProfileField voltage =
        field({Ctl::Txt2, 2 * s - 2}, G::Stages, 2 * s - 1, at, 2, S::Hundredths, 1, shown,
              L::StageVoltage, key + ".voltage_V", "charging voltage of stage " + number, "V",
              "Stage " + number + " charging voltage");
    ProfileField current =
        field({Ctl::Txt2, 2 * s - 1}, G::Stages, 2 * s, at + 2, 2, S::Tenths, 1, shown,
              L::StageCurrent, key + ".current_A", "charging current of stage " + number, "A",
              "Stage " + number + " charging current");
    voltage.stage = current.stage = s - 1;
    f.push_back(std::move(voltage));
    f.push_back(std::move(current));
  }
  // Appends the combiner and the value of one condition, in that order. Both get the same element
  // e, because the store keeps them as one text. For the time condition (c = 5) of the transition
  // from stage 2 (row 1), e is 13, the row starts at byte 125, the combiner is byte 141 and the
  // value bytes 142-143.
  const auto condition = [&f](bool next, int row, int c, std::size_t rowByte,
                              const std::string& path, const std::string& meaning,
                              const std::string& name) {
    const ConditionKind& kind = kKinds[c];
    const int e = kConditionKinds * row + c;
    const G group = next ? G::NextConditions : G::AnyConditions;
    // Any-stage conditions are never shown, nor are kinds a transition cannot move on by.
    const bool shown = next && row < kShownStages && kind.limit != L::UnusedCondition;
    // An any-stage value is held by AnyStage whatever its kind, so the kind's own limit applies
    // only to next-stage rows.
    const L limit = next ? kind.limit : L::AnyStage;
    // The 1 skips the row's lead byte; each kind then takes three bytes.
    const std::size_t at = rowByte + 1 + 3 * static_cast<std::size_t>(c);
    ProfileField combiner =
        field({next ? Ctl::Cmb3Type : Ctl::Cmb4Type, e}, group, e, at, 1, S::Combiner, 0, shown,
              next && kind.limit == L::UnusedCondition ? L::UnusedCondition : L::None,
              path + "." + kind.key + ".combiner",
              meaning + ": " + kind.meaning + ", combiner (none, and, or)", "",
              name + ", " + kind.name + ", combiner");
    ProfileField value = field({next ? Ctl::Txt3 : Ctl::Txt4, e}, group, e, at + 1, 2, kind.scale,
                               kind.decimals, shown, limit, path + "." + kind.key + ".value",
                               meaning + ": " + kind.meaning, kind.unit, name + ", " + kind.name);
    combiner.stage = value.stage = row;
    combiner.kind = value.kind = c;
    f.push_back(std::move(combiner));
    f.push_back(std::move(value));
  };
  for (int k = 0; k < kStageRows; ++k) {
    const std::string from = std::to_string(k + 1);
    // As the window's column captions read with every stage shown; the last goes back to
    // stage 1 (fieldName says it for fewer stages).
    const std::string to = std::to_string(k + 1 < kStageRows ? k + 2 : 1);
    const std::size_t rowByte = kNextStart + kConditionRowBytes * static_cast<std::size_t>(k);
    for (int c = 0; c < kConditionKinds; ++c) {
      condition(true, k, c, rowByte, "conditions.stage" + from + "_to_next",
                "leaving stage " + from + " for the next", "Stage " + from + " to " + to);
    }
  }
  for (int s = 0; s < kStageRows; ++s) {
    const std::string from = std::to_string(s + 1);
    const std::string meaning = "leaving stage " + from + " for any stage";
    const std::string name = "Stage " + from + " to any stage";
    const std::size_t rowByte = kAnyStart + kConditionRowBytes * static_cast<std::size_t>(s);
    // The target is the lead byte of an any-stage row, so it shares rowByte with the conditions
    // that follow it. The lead byte of a next-stage row gets no field.
    ProfileField target = field({Ctl::Cmb4SN, s}, G::AnyConditions, s, rowByte, 1, S::Target, 0,
                                false, L::AnyStage, "any_stage.stage" + from + ".target_stage",
                                meaning + ": the stage it goes to", "", name + ", target stage");
    target.stage = s;
    f.push_back(std::move(target));
    for (int c = 0; c < kConditionKinds; ++c) {
      condition(false, s, c, rowByte, "any_stage.stage" + from, meaning, name);
    }
  }
  return f;
}

}  // namespace

const std::vector<ProfileField>& profileFields() {
  // The vector is never changed after it is built, so pointers to its rows stay valid for later
  // callers.
  static const std::vector<ProfileField> fields = makeFields();
  return fields;
}

// Searches the table from the start, comparing control and index together.
const ProfileField* profileField(CtlId id) {
  const auto& fields = profileFields();
  const auto at =
      std::find_if(fields.begin(), fields.end(), [&](const ProfileField& f) { return f.id == id; });
  return at == fields.end() ? nullptr : &*at;
}

std::vector<const ProfileField*> groupFields(ProfileGroup group) {
  std::vector<const ProfileField*> found;
  for (const ProfileField& f : profileFields()) {
    // The stage count has size 0 and no place in the reply, so it is left out of the Stages group.
    if (f.group == group && f.size > 0) found.push_back(&f);
  }
  // Sorting by profile 1's byte offset moves the total time from first to last in the Protection
  // group.
  std::stable_sort(found.begin(), found.end(), [](const ProfileField* a, const ProfileField* b) {
    return a->replyByte < b->replyByte;
  });
  return found;
}

namespace {

// Taking the store type as a template parameter lets one body serve const and non-const stores.
// Neither p nor the element is checked: p must be below the store's number of profiles.
template <typename Store>
auto& slotOf(Store& store, int p, const ProfileField& field) {
  const auto e = static_cast<std::size_t>(field.element);
  const auto q = static_cast<std::size_t>(p);
  switch (field.group) {
    case ProfileGroup::General:
      return store.ProfGeneral[q][e];
    case ProfileGroup::Protection:
      return store.ProfProtect[q][e];
    case ProfileGroup::Stages:
      return store.ProfStages[q][e];
    case ProfileGroup::NextConditions:
      return store.ProfNext[q][e];
    case ProfileGroup::AnyConditions:
      break;
  }
  // The any-stage group is split over two arrays, and only the scale tells a target row from a
  // condition.
  return field.scale == FieldScale::Target ? store.ProfTarget[q][e] : store.ProfAny[q][e];
}

}  // namespace

// For a condition the returned text holds the combiner digit and the value together, so assigning
// through either field's reference replaces both.
template <std::size_t Profiles>
std::string& storeText(ProfileTexts<Profiles>& store, int p, const ProfileField& field) {
  return slotOf(store, p, field);
}

template <std::size_t Profiles>
const std::string& storeText(const ProfileTexts<Profiles>& store, int p,
                             const ProfileField& field) {
  return slotOf(store, p, field);
}

// The template bodies are visible only here, so a store with another number of profiles needs its
// own instantiations to link.
template std::string& storeText(ProfileTexts<1>&, int, const ProfileField&);
template std::string& storeText(ProfileTexts<2>&, int, const ProfileField&);
template const std::string& storeText(const ProfileTexts<1>&, int, const ProfileField&);
template const std::string& storeText(const ProfileTexts<2>&, int, const ProfileField&);

// Gives 11 bytes for General, 9 for Protection and 28 for Stages, each half the distance to the
// next part.
std::size_t secondProfileOffset(ProfileGroup group) {
  // The settings of profile 2 follow those of profile 1 within each part.
  switch (group) {
    case ProfileGroup::General:
      return (kProtectStart - kGeneralStart) / 2;
    case ProfileGroup::Protection:
      return (kStagesStart - kProtectStart) / 2;
    case ProfileGroup::Stages:
      return (kNextStart - kStagesStart) / 2;
    case ProfileGroup::NextConditions:
    case ProfileGroup::AnyConditions:
      break;
  }
  // Both of profile 1's condition blocks come before profile 2's, so the offset is two blocks of
  // 175 bytes: 350, which takes byte 100 to 450.
  return 2 * (kAnyStart - kNextStart);
}

// Returns the first kind with the limit. VoltageCondition, CurrentCondition and TimeCondition each
// occur once in the table, but UnusedCondition is shared by five kinds and gives the first of
// them, 1.
int conditionKind(FieldLimit limit) {
  for (int c = 0; c < kConditionKinds; ++c) {
    if (kKinds[c].limit == limit) return c;
  }
  return -1;
}

// Out-of-range kinds, including the -1 of a field that is no condition, give false before the
// table is indexed.
bool usableConditionKind(int kind) {
  return kind >= 0 && kind < kConditionKinds && kKinds[kind].limit != FieldLimit::UnusedCondition;
}

bool editorShowsConditionKind(int kind) {
  return kind >= 0 && kind < kConditionKinds && kKinds[kind].editorShows;
}

// Looks at the first character only: "114.4" gives 1 ("and"), while an empty text or one starting
// with "3" gives 0.
int storedCombiner(std::string_view stored) {
  return !stored.empty() && stored[0] >= '0' && stored[0] <= '2' ? stored[0] - '0' : 0;
}

// Drops the combiner digit, so "114.4" gives "14.4"; a text of one character, such as "0", has no
// value part and gives an empty string.
std::string storedConditionValue(const std::string& stored) {
  return stored.size() > 1 ? stored.substr(1) : std::string{};
}

// Entries 0, 1 and 2 give 2, 4 and 8. The -1 for no nominal voltage gives 1, so the functions
// built on this need their own test where they must return 0 instead.
double nominalStep(int nominalEntry) {
  return std::pow(2.0, nominalEntry + 1);
}

double nominalVolts(int nominalEntry) {
  return nominalEntry < 0 ? 0.0 : 6.0 * nominalStep(nominalEntry);
}

// 0.2, 0.4 and 0.8 V for the three entries, and 0.1 V without a nominal voltage.
double voltMargin(int nominalEntry) {
  return nominalStep(nominalEntry) / 10.0;
}

double protectionVolts(int nominalEntry) {
  return nominalEntry < 0 ? 0.0 : 9.0 * nominalStep(nominalEntry);
}

// For 12 V the floor is 12 - 0.2 = 11.8 V and the ceiling 16 - 0.2 = 15.8 V. Unlike nominalVolts,
// neither function returns 0 for entry -1: they give 5.9 and 7.9.
double conditionVoltsFloor(int nominalEntry) {
  return 6.0 * nominalStep(nominalEntry) - voltMargin(nominalEntry);
}

double conditionVoltsCeiling(int nominalEntry) {
  return 8.0 * nominalStep(nominalEntry) - voltMargin(nominalEntry);
}

// Computes the numbers without comparing them, so a ceiling can come out below its floor: a stage
// current of 1.5 A gives a current condition the range 1.0 to 0.5. Callers have to allow for that.
FieldRange fieldRange(FieldLimit limit, const LimitInputs& in) {
  switch (limit) {
    case FieldLimit::TotalTime:
      return {kMinTotalHours, kMaxTotalHours};
    case FieldLimit::StageVoltage: {
      // The protection voltage less the margin, and the absolute ceiling 8m, which binds.
      const double m = nominalStep(in.nominalEntry);
      // At 12 V with a protection voltage of 18 V, the ceiling is the lower of 17.8 and 16, so the
      // range is 12 to 16 V.
      return {nominalVolts(in.nominalEntry),
              std::min(in.protectionVoltage - voltMargin(in.nominalEntry), 8.0 * m)};
    }
    case FieldLimit::StageCurrent:
      return {2.0, static_cast<double>(in.ratedCurrent)};
    case FieldLimit::VoltageCondition:
      // Uses the margin and bounds passed in rather than deriving them from nominalEntry. With
      // bounds 11.8 and 15.8, a stage at 14.4 V and a margin of 0.2, the range is 11.8 to 14.2 V.
      return {in.condVoltMin, std::min(in.condVoltMax, in.stageVoltage - in.voltMargin)};
    case FieldLimit::CurrentCondition:
      return {1.0, in.stageCurrent - 1.0};
    case FieldLimit::TimeCondition:
      // This is the ceiling for one condition alone; the sum over the transitions is not
      // considered here.
      return {0.0, static_cast<double>(kMaxStageMinutes)};
    default:
      // The {0, 0} here means that no range is defined for this limit, not that the field must be
      // zero.
      return {};
  }
}

}  // namespace qlx
