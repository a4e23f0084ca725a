#pragma once

#include <array>
#include <cstdint>

namespace qlx::sim {

/// Value the charger keeps for a parameter that has not been set.
inline constexpr std::uint16_t kUnset16 = 0xFFFF;
/// One-byte form of the unset marker.
inline constexpr std::uint8_t kUnset8 = 0xFF;

/// Number of stages a profile has room for.
inline constexpr int kStageCount = 7;
/// Number of condition kinds in one condition row.
inline constexpr int kConditionKinds = 8;

/// Condition kinds, in their order within a row.
enum ConditionKind : int {
  kVoltageAbove = 0,
  kVoltageRise = 1,
  kTemperatureAbove = 2,
  kTemperatureRise = 3,
  kCurrentBelow = 4,
  kTimeAbove = 5,
  kChargeAbove = 6,
  kChargePercent = 7,
};

/// Combiner codes of a condition entry.
enum Combiner : std::uint8_t { kNone = 0, kAnd = 1, kOr = 2 };

/// One condition entry: combiner byte and raw value (kUnset16 when it has no value).
struct Condition {
  std::uint8_t combiner = kNone;
  std::uint16_t value = kUnset16;
  bool operator==(const Condition&) const = default;
};

/// One condition row: lead byte (target stage, 0-based, in an any-stage row) and eight entries.
struct ConditionRow {
  std::uint8_t lead = 0;
  std::array<Condition, kConditionKinds> entries{};
  bool operator==(const ConditionRow&) const = default;
};

/// One stored charging profile, every value as the raw number the charger keeps.
struct Profile {
  std::uint16_t nominalVoltage = 0;   ///< V x 100
  std::uint16_t capacityAh = 0;       ///< Ah
  std::uint16_t tempCompMv = 0;       ///< mV per degree
  std::uint16_t voltRefTemp = 0;      ///< degrees C x 10
  std::uint8_t deratingAPerC = 0;     ///< A per degree
  std::uint16_t deratingRefTemp = 0;  ///< degrees C x 10

  std::uint16_t protectTempK = 0;     ///< kelvin
  std::uint16_t protectVoltage = 0;   ///< V x 100
  std::uint16_t protectChargeAh = 0;  ///< Ah
  std::uint8_t protectStage = 0;      ///< stage number
  std::uint16_t maxTotalTimeH = 0;    ///< hours

  std::array<std::uint16_t, kStageCount> stageVoltage{};  ///< V x 100
  std::array<std::uint16_t, kStageCount> stageCurrent{};  ///< A x 10

  std::array<ConditionRow, kStageCount> next{};  ///< row k: stage k + 1 to the following stage
  std::array<ConditionRow, kStageCount> any{};   ///< row s: stage s + 1 to its target stage

  bool operator==(const Profile&) const = default;
};

/// Number of leading stages whose voltage is at least 5.0 V, as a reader of the profile counts.
int activeStageCount(const Profile& profile);

}  // namespace qlx::sim
