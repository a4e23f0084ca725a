/*
 * Goes through the field table and gathers, in its order, pointers to the any-stage entries whose
 * stored text puts them to use.
 */
#include "profile/AnyStageInUse.h"

#include "link/Val.h"

namespace qlx {

std::vector<const ProfileField*> anyStageInUse(const StoredProfile& profile) {
  const int stages = static_cast<int>(Val(profile.ProfStages[0][0]));
  std::vector<const ProfileField*> used;
  for (const ProfileField& f : profileFields()) {
    // Stages count from 0: with 2 stored, stages 0 and 1 are looked at and leftovers in later ones
    // passed over.
    if (f.group != ProfileGroup::AnyConditions || f.stage >= stages) continue;
    const std::string& stored = storedText(profile, f);
    const bool inUse = f.scale == FieldScale::Target     ? Val(stored) != 0.0f
                       : f.scale == FieldScale::Combiner ? storedCombiner(stored) != kCombinerNone
                                                         : false;
    if (inUse) used.push_back(&f);
  }
  return used;
}

}  // namespace qlx
