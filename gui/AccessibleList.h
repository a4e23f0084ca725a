#pragma once

namespace qlx::gui {

/// Makes every drop-down list that has an accessible name announced by that name, with its
/// selected entry as its value. Qt names a list after its selected entry on this platform,
/// so a screen reader would say "or" or "3" rather than what the list chooses. Installed once.
void announceListsByName();

}  // namespace qlx::gui
