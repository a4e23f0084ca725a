#pragma once

class QWidget;

namespace qlx::gui {

/// With the logging category "qlx.startup" on (QT_LOGGING_RULES="qlx.startup.info=true"),
/// tells on standard error when start-up's steps reach the screen: the window's first picture,
/// the connection state's first picture of each text ("on screen: Looking for the charger…").
/// A measure of how soon a person sees the window; silent and free otherwise.
void reportStartUp(QWidget& window, QWidget* connectionState);

}  // namespace qlx::gui
