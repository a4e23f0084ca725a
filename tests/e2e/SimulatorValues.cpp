/*
 * Builds the simulator's charger model in process and scales its readings from hundredths, without
 * a device or a client run.
 */
#include "tests/e2e/SimulatorValues.h"

#include "sim/ChargerModel.h"

namespace qlx {

std::map<std::string, double> simulatorValues(std::uint16_t model) {
  sim::ModelConfig config;
  config.modelCode = model;
  const sim::ChargerModel charger(config);
  const auto r = charger.readings();
  // Index 4 is skipped, so the battery currents start at r[5].
  return {{"run_time_min", charger.runTimeMinutes()},
          {"charger_V", r[0] / 100.0},
          {"charger_A", r[1] / 100.0},
          {"bat1_V", r[2] / 100.0},
          {"bat2_V", r[3] / 100.0},
          {"bat1_A", r[5] / 100.0},
          {"bat2_A", r[6] / 100.0}};
}

}  // namespace qlx
