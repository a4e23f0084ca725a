#pragma once

#include <vector>

#include "form/ProfileFields.h"
#include "profile/ProfileFileFormat.h"

namespace qlx {

/// The any-stage conditions (their combiner rows) and targets a profile uses within its
/// stages: what a write cannot restore, as every write sends them cleared.
std::vector<const ProfileField*> anyStageInUse(const StoredProfile& profile);

}  // namespace qlx
