/*
 * Looks up a charger's nominal voltage and rated current by its model code in a small fixed table.
 */
#include "sim/ModelTable.h"

#include <array>

namespace qlx::sim {

namespace {

struct Entry {
  std::uint16_t code;
  int volts;
  int amps;
};

constexpr std::array<Entry, 12> kModels{{
    {6801, 12, 10},
    {6802, 12, 15},
    {6803, 12, 20},
    {6804, 12, 30},
    {6805, 12, 40},
    {6806, 12, 60},
    {6821, 24, 5},
    {6822, 24, 10},
    {6823, 24, 15},
    {6824, 24, 20},
    {6825, 24, 30},
    {6861, 48, 15},
}};

}  // namespace

ModelRating ratingOf(std::uint16_t modelCode) {
  for (const auto& e : kModels) {
    if (e.code == modelCode) return {e.volts, e.amps, true};
  }
  // ModelRating's own defaults apply here: 12 V, 10 A, known false.
  return {};
}

}  // namespace qlx::sim
