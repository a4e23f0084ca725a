#include "sim/DefaultProfiles.h"

#include <algorithm>

namespace qlx::sim {

namespace {

constexpr std::uint16_t kKelvinOffset = 273;

struct StageSpec {
  double volts12;  // at 12 V nominal
  double amps;
};

std::uint16_t scaled(double value, double factor) {
  return static_cast<std::uint16_t>(value * factor + 0.5);
}

Profile common(int m, std::uint16_t capacityAh, int tempC) {
  Profile p;
  p.nominalVoltage = static_cast<std::uint16_t>(1200 * m);
  p.capacityAh = capacityAh;
  p.tempCompMv = 18;
  p.voltRefTemp = 250;  // 25.0 C
  p.deratingAPerC = 1;
  p.deratingRefTemp = 400;  // 40.0 C
  p.protectTempK = static_cast<std::uint16_t>(tempC + kKelvinOffset);
  p.protectVoltage = static_cast<std::uint16_t>(1800 * m);  // 9 V per 6 V of nominal voltage
  p.protectChargeAh = kUnset16;
  p.protectStage = kUnset8;
  p.maxTotalTimeH = 16;
  return p;
}

void setStages(Profile& p, int m, std::initializer_list<StageSpec> stages) {
  std::size_t s = 0;
  for (const auto& st : stages) {
    p.stageVoltage[s] = scaled(st.volts12, 100.0 * m);
    p.stageCurrent[s] = scaled(st.amps, 10.0);
    ++s;
  }
}

void set(ConditionRow& row, int kind, Combiner combiner, std::uint16_t value) {
  row.entries[static_cast<std::size_t>(kind)] = {combiner, value};
}

}  // namespace

std::array<Profile, 2> defaultProfiles(const ModelRating& rating) {
  const int m = rating.nominalVolts / 12;
  const double amps = rating.ratedAmps;
  const double floatAmps = std::max(2.0, amps / 5);
  // Tail current that ends the absorption stage: a tenth of the rating, at least 1 A.
  const auto tailAmpsX10 = scaled(std::max(1.0, amps / 10), 10.0);

  // Profile 1: bulk at full current to 14.4 V, absorption at 14.4 V until the current tails off,
  // float at 13.6 V; every stage also ends on time.
  Profile flooded = common(m, 100, 50);
  setStages(flooded, m, {{14.4, amps}, {14.4, amps}, {13.6, floatAmps}});
  set(flooded.next[0], kVoltageAbove, kOr, scaled(14.1, 100.0 * m));
  set(flooded.next[0], kTimeAbove, kOr, 360);
  set(flooded.next[1], kCurrentBelow, kOr, tailAmpsX10);
  set(flooded.next[1], kTimeAbove, kOr, 180);
  set(flooded.next[2], kTimeAbove, kOr, 360);
  // Too warm in bulk or absorption: go to float (stage 3).
  for (std::size_t s : {0u, 1u}) {
    flooded.any[s].lead = 2;
    set(flooded.any[s], kTemperatureAbove, kOr, 50 + kKelvinOffset);
  }

  // Profile 2: sealed battery, bulk to 14.7 V for at least an hour, absorption until the current
  // tails off after at least two hours, float at 13.8 V, then storage at 13.2 V.
  Profile sealed = common(m, 80, 45);
  setStages(sealed, m, {{14.7, amps}, {14.7, amps}, {13.8, floatAmps}, {13.2, 2.0}});
  set(sealed.next[0], kVoltageAbove, kAnd, scaled(14.4, 100.0 * m));
  set(sealed.next[0], kTimeAbove, kAnd, 60);
  set(sealed.next[1], kCurrentBelow, kAnd, tailAmpsX10);
  set(sealed.next[1], kTimeAbove, kAnd, 120);
  set(sealed.next[2], kTimeAbove, kOr, 480);
  set(sealed.next[3], kTimeAbove, kOr, 240);
  sealed.any[0].lead = 2;
  set(sealed.any[0], kTemperatureAbove, kOr, 45 + kKelvinOffset);
  set(sealed.any[0], kChargePercent, kOr, 110);

  return {flooded, sealed};
}

}  // namespace qlx::sim
