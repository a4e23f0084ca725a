#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace qlx::gui {

/// The designed geometry's scale for the desktop's font: the places are laid out in the
/// designed font and scaled as far as the desktop's font is larger, so a larger font gets a
/// larger window rather than cut captions. Never less than 1.
class FontScale {
 public:
  FontScale() = default;
  /// The scale from the designed font to `desktop`.
  explicit FontScale(const QFont& desktop);

  /// The font the designed geometry was laid out for, in the family of `desktop`.
  static QFont designedFont(const QFont& desktop);

  double factor() const { return factor_; }
  int operator()(int pixels) const;
  QSize operator()(QSize size) const;
  QRect operator()(QRect rect) const;
  /// A length in scaled pixels as designed pixels.
  int designed(int pixels) const;

  /// Scales the places of the window's own widgets under `parent`, not those inside Qt's.
  void scalePlaced(QWidget* parent) const;

 private:
  double factor_ = 1.0;
};

}  // namespace qlx::gui
