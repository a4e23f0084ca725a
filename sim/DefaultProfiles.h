#pragma once

#include <array>

#include "sim/ModelTable.h"
#include "sim/Profile.h"

namespace qlx::sim {

/// The two profiles a charger leaves the factory with: profile 1 a flooded lead-acid charge in
/// three stages, profile 2 a sealed lead-acid charge in four; voltages scaled to the model's
/// nominal voltage, currents within its rating.
std::array<Profile, 2> defaultProfiles(const ModelRating& rating);

}  // namespace qlx::sim
