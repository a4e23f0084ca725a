#pragma once

#include <string>

#include "sim/ChargerModel.h"

namespace qlx::sim {

/// Outcome of reading a state file.
enum class StateLoad {
  kLoaded,   ///< the charger was restored
  kMissing,  ///< no file yet: the charger keeps its factory state
  kInvalid,  ///< the file is not a state file; error tells where
};

/// Restores the stored profiles, run time and log of a charger from a state file.
///
/// Format, one item per line:
///   qlx-sim-state 1
///   run-time <minutes>
///   log-written <records ever written>
///   profile <1|2> <hex of the profile: general, protection, stages, next rows, any rows>
///   place <0..4319> <hex of the 12-byte record>
StateLoad loadState(const std::string& path, ChargerModel& model, std::string& error);

/// Writes the state file (through a temporary file, so a crash leaves the old one).
bool saveState(const std::string& path, const ChargerModel& model, std::string& error);

}  // namespace qlx::sim
