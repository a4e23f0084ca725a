#pragma once

#include "sim/Profile.h"

namespace qlx::sim {

/// What the charger measures at one moment.
struct ChargeSample {
  double chargerVolts = 0;
  double amps = 0;
  double bat1Volts = 0;
  double bat2Volts = 0;
  double bat1Amps = 0;
  double bat2Amps = 0;
  double batteryTempC = 0;
};

/// A daily charge of a lead-acid battery after the profile's first stages: constant current
/// with rising voltage, then constant voltage with falling current, then float.
class ChargeCurve {
 public:
  /// Length of one charge cycle; the battery is taken as discharged again at each start.
  static constexpr double kCycleMinutes = 24 * 60;

  /// Derives the charge from the stages of a profile (fallbacks keep it plausible when the
  /// stored stages are odd).
  ChargeCurve(const Profile& profile, int nominalVolts);

  /// The measurements at a time since the start of a cycle (taken modulo the cycle).
  ChargeSample at(double minutes) const;

  /// Minutes of constant current.
  double bulkMinutes() const { return bulkMinutes_; }
  /// Minutes of constant voltage.
  double absorbMinutes() const { return absorbMinutes_; }

 private:
  double scale_;        // nominal voltage / 12
  double bulkAmps_;     // stage 1 current
  double bulkVolts_;    // stage 1 voltage, reached at the end of the bulk phase
  double absorbVolts_;  // stage 2 voltage
  double floatVolts_;   // stage 3 voltage, or the last active stage's
  double restVolts_;    // battery voltage at the start of a cycle
  double bulkMinutes_;
  double absorbMinutes_;
};

}  // namespace qlx::sim
