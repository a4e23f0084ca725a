#pragma once

namespace qlx {

// Key codes as the key-release handlers receive them: the window's virtual-key numbers.
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyEnter = 13;

}  // namespace qlx
