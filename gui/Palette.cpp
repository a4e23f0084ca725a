#include "gui/Palette.h"

#include <QApplication>

namespace qlx::gui {

namespace {

/// Colours the model leaves to the desktop follow the palette, so a dark one stays readable.
bool isDesktopText(Colour colour) {
  return colour == Colour::ButtonText || colour == Colour::Black;
}

}  // namespace

QColor toQColor(Colour colour, const QWidget* w) {
  const QPalette system = QApplication::palette(w);
  switch (colour) {
    case Colour::ButtonText:
      return system.color(QPalette::ButtonText);
    case Colour::WindowBackground:
      return system.color(QPalette::Window);
    case Colour::FieldBackground:
      return system.color(QPalette::Base);
    case Colour::Red:
      return {0xFF, 0x00, 0x00};
    case Colour::DarkGreen:
      return {0x00, 0x80, 0x00};
    case Colour::Black:
      return {0x00, 0x00, 0x00};
  }
  return system.color(QPalette::ButtonText);
}

void setFore(QWidget* w, std::initializer_list<QPalette::ColorRole> roles, Colour colour) {
  QPalette palette = w->palette();
  const QPalette system = QApplication::palette(w);
  for (const auto role : roles) {
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
      palette.setColor(group, role,
                       isDesktopText(colour) ? system.color(group, role) : toQColor(colour, w));
    }
  }
  w->setPalette(palette);
}

void setBack(QWidget* w, Colour colour) {
  QPalette palette = w->palette();
  palette.setColor(QPalette::Base, toQColor(colour, w));
  w->setPalette(palette);
}

}  // namespace qlx::gui
