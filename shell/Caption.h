#pragma once

#include <string>

namespace qlx {

/// "QLX V" with major and minor version, and ".revision" when the revision is not 0.
std::string windowCaption(int major, int minor, int revision);

}  // namespace qlx
