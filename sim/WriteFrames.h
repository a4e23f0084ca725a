#pragma once

#include <array>

#include "sim/Frames.h"
#include "sim/Profile.h"

namespace qlx::sim {

/// Stores a write request (0x51 to 0x55, the whole frame) in the profile it addresses.
/// False, and nothing stored, when the frame does not have its command's layout.
bool applyWrite(const Bytes& frame, std::array<Profile, 2>& profiles);

}  // namespace qlx::sim
