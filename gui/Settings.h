#pragma once

#include <QSettings>

namespace qlx::gui {

/// The key of "Fast exchanges" in the window's settings.
inline const QString kFastExchangesKey = QStringLiteral("exchanges/fast");

/// The window's remembered settings: the last folder of the file dialogs and "Fast exchanges".
inline QSettings windowSettings() {
  return QSettings(QStringLiteral("qlx"), QStringLiteral("qlx"));
}

}  // namespace qlx::gui
