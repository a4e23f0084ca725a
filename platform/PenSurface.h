#pragma once

#include "platform/Surface.h"

namespace qlx {

/// A surface that keeps the pen, the line settings and the current position itself, so a
/// drawing surface implements only what it draws.
class PenSurface : public Surface {
 public:
  void setPenColour(Rgb colour) override { pen_ = colour; }
  void setLineWidth(int pixels) override { width_ = pixels; }
  void setLineStyle(LineStyle style) override { style_ = style; }
  void setBold(bool bold) override { bold_ = bold; }
  void moveTo(PointMm at) override { at_ = at; }
  PointMm position() const override { return at_; }
  void lineTo(PointMm to) override { lineTo(to, pen_); }
  void rectangle(PointMm corner, PointMm opposite) override { rectangle(corner, opposite, pen_); }
  using Surface::lineTo;
  using Surface::rectangle;

 protected:
  Rgb pen_{};
  int width_ = 1;
  LineStyle style_ = LineStyle::Solid;
  bool bold_ = false;
  PointMm at_{};
};

}  // namespace qlx
