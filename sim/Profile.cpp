/*
 * Counts leading stages, so one low voltage hides every later stage.
 */
#include "sim/Profile.h"

namespace qlx::sim {

int activeStageCount(const Profile& profile) {
  int count = 0;
  for (auto v : profile.stageVoltage) {
    if (v < 500) break;  // below 5.00 V
    ++count;
  }
  return count;
}

}  // namespace qlx::sim
