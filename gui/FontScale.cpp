/*
 * Enlarges lengths, sizes and rectangles by one factor, taken from the height of the desktop's
 * font against the same font at 12 pixels. The factor is fixed at construction, and scalePlaced
 * applies it to widgets already placed in designed pixels.
 */
#include "gui/FontScale.h"

#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QTabWidget>
#include <algorithm>
#include <cmath>

#include "gui/ChartView.h"

namespace qlx::gui {

namespace {

/// The desktop's ordinary 9 pt at 96 dpi.
constexpr int kDesignedFontPixels = 12;

int times(double factor, int pixels) {
  return static_cast<int>(std::lround(pixels * factor));
}

/// The window's own widgets placed at designed places: not the inner parts of Qt's widgets.
bool holdsPlacedWidgets(const QWidget* w) {
  // The last test compares the exact class: a QLabel is a QFrame too, and a qobject_cast would let
  // it through.
  return qobject_cast<const QGroupBox*>(w) != nullptr ||
         qobject_cast<const ChartView*>(w) != nullptr ||
         w->metaObject() == &QFrame::staticMetaObject;
}

}  // namespace

// Heights of 20 and 16 give 1.25; 12 and 16 would give 0.75, which is raised to 1.
FontScale::FontScale(const QFont& desktop)
    : factor_(std::max(
          1.0, QFontMetricsF(desktop).height() / QFontMetricsF(designedFont(desktop)).height())) {}

QFont FontScale::designedFont(const QFont& desktop) {
  QFont designed = desktop;
  designed.setPixelSize(kDesignedFontPixels);
  return designed;
}

int FontScale::operator()(int pixels) const {
  return times(factor_, pixels);
}

QSize FontScale::operator()(QSize size) const {
  return {(*this)(size.width()), (*this)(size.height())};
}

QRect FontScale::operator()(QRect rect) const {
  return {QPoint((*this)(rect.x()), (*this)(rect.y())), (*this)(rect.size())};
}

int FontScale::designed(int pixels) const {
  // At factor 1.25, 10 becomes 12.5 and is rounded to 13; back again, 13 / 1.25 = 10.4 gives 10.
  return static_cast<int>(std::lround(pixels / factor_));
}

// Must run once per tree, as a second call would scale the scaled places again. Tab widgets are
// passed over with all they contain, so their pages need calls of their own.
void FontScale::scalePlaced(QWidget* parent) const {
  for (auto* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->isWindow() || qobject_cast<QTabWidget*>(child) != nullptr) continue;
    child->setGeometry((*this)(child->geometry()));
    if (holdsPlacedWidgets(child)) scalePlaced(child);
  }
}

}  // namespace qlx::gui
