#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "form/ControlId.h"

namespace qlx {

/// The whole number a field's text goes out as in the write frames: scaled, rounded and in
/// kelvin as its field asks; nothing when it does not fit its 16-bit place. Txt1(2) and
/// Txt1(3), which are never sent, go out as 0. The current condition is in tenths of an ampere
/// only while a model code is known.
std::optional<std::int16_t> encodedValue(CtlId id, std::string_view text, bool modelCodeKnown);

}  // namespace qlx
