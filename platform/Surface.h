#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace qlx {

/// A colour as red, green and blue bytes.
struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  bool operator==(const Rgb&) const = default;
};

/// A point in millimetres from the surface's top left corner, y growing downwards.
struct PointMm {
  double x = 0.0;
  double y = 0.0;
  bool operator==(const PointMm&) const = default;
};

/// A size in millimetres.
struct SizeMm {
  double width = 0.0;
  double height = 0.0;
};

/// How a line is drawn. A styled line shows its style only at a width of 1 pixel; wider
/// lines are drawn solid.
enum class LineStyle { Solid, Dotted, Dashed };

/// Something to draw on in millimetres: the chart surface, a printer page, an image or a
/// PDF page. It keeps its pen settings and its current position between calls, and it shows
/// what was drawn until it is cleared.
class Surface {
 public:
  virtual ~Surface() = default;

  /// Fills the whole surface with its background colour.
  virtual void clear() = 0;
  /// The inner (drawable) width and height.
  virtual SizeMm innerSize() const = 0;

  /// The colour of the following lines and texts.
  virtual void setPenColour(Rgb colour) = 0;
  /// The width of the following lines, in device pixels.
  virtual void setLineWidth(int pixels) = 0;
  /// The style of the following lines.
  virtual void setLineStyle(LineStyle style) = 0;
  /// Whether the following texts are bold.
  virtual void setBold(bool bold) = 0;

  /// Sets the current position.
  virtual void moveTo(PointMm at) = 0;
  /// The current position.
  virtual PointMm position() const = 0;
  /// A line in the pen colour from the current position; the current position becomes `to`.
  virtual void lineTo(PointMm to) = 0;
  /// A line in the given colour, not the pen's, from the current position to `to`.
  virtual void lineTo(PointMm to, Rgb colour) = 0;
  /// One path in the pen colour through the points in order; the current position becomes
  /// the last point. Here a line to each point in turn; surfaces that draw a path at once
  /// (a curve of thousands of records) do so in one call.
  virtual void polyline(std::span<const PointMm> points) {
    if (points.empty()) return;
    moveTo(points.front());
    for (const PointMm& p : points.subspan(1)) lineTo(p);
  }
  /// A rectangle outline (not filled) in the pen colour between two corners.
  virtual void rectangle(PointMm corner, PointMm opposite) = 0;
  /// A rectangle outline in the given colour, not the pen's.
  virtual void rectangle(PointMm corner, PointMm opposite, Rgb colour) = 0;
  /// One line of text in the pen colour with its top left corner at the current position.
  virtual void text(std::string_view text) = 0;
  /// The width of a text in the current font.
  virtual double textWidthMm(std::string_view text) const = 0;
  /// The height of a text in the current font.
  virtual double textHeightMm(std::string_view text) const = 0;

  /// A line in the pen colour; the current position becomes `to`.
  void line(PointMm from, PointMm to) {
    moveTo(from);
    lineTo(to);
  }
  /// A line in the given colour; the current position becomes `to`.
  void line(PointMm from, PointMm to, Rgb colour) {
    moveTo(from);
    lineTo(to, colour);
  }
  /// A text with its top left corner at `at`.
  void textAt(PointMm at, std::string_view str) {
    moveTo(at);
    text(str);
  }
};

}  // namespace qlx
