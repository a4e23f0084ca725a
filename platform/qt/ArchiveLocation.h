#pragma once

#include <string>

namespace qlx {

/// The user's log archive: "qlx/archive.sqlite" in the user's data folder
/// (~/.local/share/qlx/archive.sqlite). The window and qlxctl share it, so a charger's history
/// is one whichever program downloaded it.
std::string archiveLocation();

}  // namespace qlx
