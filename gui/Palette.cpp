/*
 * Fits the model's colours to the desktop's palette and puts them on widgets. setFore takes
 * ButtonText and Black straight from the palette's colour for the role; the others pass through
 * toQColor and then readableOn, which uses contrast to decide how far to lighten them. setBack
 * applies toQColor's result unadjusted. Both start from the widget's own palette, so whatever they
 * don't set keeps its colour.
 */
#include "gui/Palette.h"

#include <QApplication>
#include <algorithm>
#include <cmath>

namespace qlx::gui {

namespace {

/// The contrast WCAG asks of normal text.
constexpr double kReadableContrast = 4.5;

// Relative luminance as WCAG defines it, 0 for black to 1 for white. Each channel is made linear
// before weighting, because sRGB values aren't proportional to light.
double luminance(const QColor& c) {
  const auto channel = [](double v) {
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

/// The background a text role is drawn on.
QPalette::ColorRole backgroundOf(QPalette::ColorRole role) {
  switch (role) {
    case QPalette::Text:
      return QPalette::Base;
    case QPalette::ButtonText:
      return QPalette::Button;
    default:
      return QPalette::Window;
  }
}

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

double contrast(const QColor& a, const QColor& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  // The 0.05 keeps the divisor above zero for black; max over min makes the argument order
  // irrelevant.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor& colour, const QColor& background) {
  // A light background shows the colour exactly; a dark one gets the same hue and saturation,
  // lighter until the text reads.
  if (background.lightness() >= 128) return colour;
  const float hue = colour.hslHueF();
  const float saturation = colour.hslSaturationF();
  float lightness = colour.lightnessF();
  QColor lighter = colour;
  // On black, DarkGreen starts at a contrast of about 4.09 and one step lifts it to about 4.65,
  // while Red, at about 5.25, stays as it is. The cap at 1.0 ends the loop at white.
  while (contrast(lighter, background) < kReadableContrast && lightness < 1.0F) {
    lightness = std::min(1.0F, lightness + 0.02F);
    lighter = QColor::fromHslF(hue, saturation, lightness);
  }
  return lighter;
}

void setFore(QWidget* w, std::initializer_list<QPalette::ColorRole> roles, Colour colour) {
  QPalette palette = w->palette();
  // Read from the application, not from w, so a colour set by an earlier call isn't taken for the
  // desktop's.
  const QPalette system = QApplication::palette(w);
  for (const auto role : roles) {
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
      palette.setColor(group, role,
                       isDesktopText(colour) ? system.color(group, role)
                                             : readableOn(toQColor(colour, w),
                                                          system.color(group, backgroundOf(role))));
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
