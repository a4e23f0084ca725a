#pragma once

#include <string>
#include <vector>

#include "form/ControlId.h"
#include "form/Controls.h"
#include "form/FieldText.h"
#include "form/ProfileStore.h"

namespace qlx {

/// What a write of all pages sent, compared with what the charger holds afterwards.
struct ReadBackScope {
  int profile = 0;             ///< the store index of the profile written
  bool generalWritten = true;  ///< page 1 went out (the nominal voltage was free to choose)
  bool modelCodeKnown = true;  ///< the current condition went out in tenths of an ampere
  FieldNaming naming = FieldNaming::Window;  ///< how a difference names its field
};

/// Every written value that the charger holds otherwise, field by field in the order of the
/// pages, as "Stage 1 charging voltage: sent 14.4 V, held 14.3 V". Values are compared as
/// they go out, after scaling and rounding, so 13.55 sent as 1355 agrees with 13.55 held.
/// Empty when all agree. With `fields`, each line's control is added to it, in the same order.
std::vector<std::string> readBackDifferences(const Controls& c, const ProfileStore& held,
                                             const ReadBackScope& scope,
                                             std::vector<CtlId>* fields = nullptr);

}  // namespace qlx
