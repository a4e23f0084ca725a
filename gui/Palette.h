#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>
#include <initializer_list>

#include "form/ControlTypes.h"

namespace qlx::gui {

/// The colour a model colour is shown in on a widget: the desktop's own colours for the
/// ordinary ones, the model's red and green exactly.
QColor toQColor(Colour colour, const QWidget* w);

/// Shows a model colour as the text colour of the given roles, for the active and inactive
/// window; a disabled widget keeps the desktop's greyed text.
void setFore(QWidget* w, std::initializer_list<QPalette::ColorRole> roles, Colour colour);

/// Shows a model colour as a field's background, in every state.
void setBack(QWidget* w, Colour colour);

}  // namespace qlx::gui
