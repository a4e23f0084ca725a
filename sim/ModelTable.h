#pragma once

#include <cstdint>

namespace qlx::sim {

/// What a model code says about the charger.
struct ModelRating {
  int nominalVolts = 12;  ///< nominal battery voltage: 12, 24 or 48
  int ratedAmps = 10;     ///< rated current
  bool known = false;     ///< the code is one of the family's models
};

/// Rating of a model code; an unknown code is treated as a 12 V, 10 A charger.
ModelRating ratingOf(std::uint16_t modelCode);

}  // namespace qlx::sim
