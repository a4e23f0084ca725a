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

/// The contrast of two colours, from 1 (the same) to 21 (black on white).
double contrast(const QColor& a, const QColor& b);

/// A text colour as shown on a background: exactly on a light one; on a dark one the same
/// hue, made light enough to read (a contrast of 4.5 at least).
QColor readableOn(const QColor& colour, const QColor& background);

/// Shows a model colour as the text colour of the given roles, for the active and inactive
/// window, readable on the role's background; a disabled widget keeps the desktop's greyed
/// text.
void setFore(QWidget* w, std::initializer_list<QPalette::ColorRole> roles, Colour colour);

/// Shows a model colour as a field's background, in every state.
void setBack(QWidget* w, Colour colour);

}  // namespace qlx::gui
