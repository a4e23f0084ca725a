#include "sim/ChargeCurve.h"

#include <algorithm>
#include <cmath>

namespace qlx::sim {

namespace {

// Current falls as exp(-t / tau) at constant voltage.
constexpr double kAbsorbTauMinutes = 60;
// Absorption ends when the current has fallen to this share of the bulk current.
constexpr double kTailShare = 0.1;
// Float current settles at this share of the bulk current.
constexpr double kFloatShare = 0.02;
// Battery state of charge at which the bulk phase starts and ends.
constexpr double kStartCharge = 0.3;
constexpr double kBulkEndCharge = 0.85;

double volts(std::uint16_t hundredths) {
  return hundredths / 100.0;
}

}  // namespace

ChargeCurve::ChargeCurve(const Profile& p, int nominalVolts)
    : scale_(std::max(1, nominalVolts / 12)) {
  const int stages = activeStageCount(p);
  const double fallback = 14.4 * scale_;
  const auto stageVolts = [&](int s) {
    return s < stages ? volts(p.stageVoltage[static_cast<std::size_t>(s)]) : 0.0;
  };
  bulkVolts_ = stages >= 1 ? stageVolts(0) : fallback;
  absorbVolts_ = stages >= 2 ? stageVolts(1) : bulkVolts_;
  floatVolts_ = stages >= 3 ? stageVolts(2) : std::min(absorbVolts_, 13.6 * scale_);
  bulkAmps_ = stages >= 1 ? p.stageCurrent[0] / 10.0 : 0.0;
  if (bulkAmps_ < 1) bulkAmps_ = 10;
  restVolts_ = std::min(12.2 * scale_, bulkVolts_ - 0.5 * scale_);

  const double capacity = p.capacityAh > 0 && p.capacityAh != kUnset16 ? p.capacityAh : 100.0;
  const double bulkHours = capacity * (kBulkEndCharge - kStartCharge) / bulkAmps_;
  bulkMinutes_ = std::clamp(bulkHours * 60, 60.0, 600.0);
  absorbMinutes_ = -std::log(kTailShare) * kAbsorbTauMinutes;
}

ChargeSample ChargeCurve::at(double minutes) const {
  double t = std::fmod(minutes, kCycleMinutes);
  if (t < 0) t += kCycleMinutes;

  double volts = 0;
  double amps = 0;
  if (t < bulkMinutes_) {
    // Voltage climbs slowly at first and steeply towards the end of the bulk phase.
    const double x = t / bulkMinutes_;
    volts = restVolts_ + (bulkVolts_ - restVolts_) * (0.55 * x + 0.45 * x * x * x * x);
    amps = bulkAmps_;
  } else if (t < bulkMinutes_ + absorbMinutes_) {
    volts = absorbVolts_;
    amps = bulkAmps_ * std::exp(-(t - bulkMinutes_) / kAbsorbTauMinutes);
  } else {
    const double tf = t - bulkMinutes_ - absorbMinutes_;
    volts = floatVolts_;
    amps = bulkAmps_ * (kFloatShare + (kTailShare - kFloatShare) * std::exp(-tf / 30));
  }
  // A little ripple, as a real measurement has.
  const double ripple = std::sin(t * 0.73) * 0.01 * scale_;
  amps = std::max(0.0, amps * (1 + 0.004 * std::sin(t * 1.31)));

  ChargeSample s;
  s.bat1Volts = volts + ripple;
  s.bat2Volts = volts - 0.03 * scale_ - ripple;
  s.chargerVolts = volts + 0.1 * scale_ * amps / bulkAmps_;  // drop on the charging leads
  s.amps = amps;
  s.bat1Amps = amps * 0.52;
  s.bat2Amps = amps - s.bat1Amps;
  s.batteryTempC = 25 + 3 * std::min(1.0, amps / bulkAmps_);
  return s;
}

}  // namespace qlx::sim
