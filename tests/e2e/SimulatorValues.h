#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace qlx {

/// What a simulated charger of this model that keeps still (--hold-time) reads at every poll,
/// by the keys of the state line: run_time_min and the six readings in volts and amperes.
/// Taken from the simulator's own model, which shares no decoding with the client.
std::map<std::string, double> simulatorValues(std::uint16_t model = 6801);

}  // namespace qlx
