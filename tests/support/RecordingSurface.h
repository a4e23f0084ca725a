#pragma once

#include <string>
#include <vector>

#include "platform/PenSurface.h"

namespace qlx::test {

/// One drawing operation with the pen settings it was drawn with.
struct DrawOp {
  enum class Kind { Clear, Line, Rectangle, Text };
  Kind kind;
  PointMm from;      ///< a line's start, a rectangle's corner, a text's top left
  PointMm to;        ///< a line's end, a rectangle's opposite corner
  std::string text;  ///< a text's characters
  Rgb colour;
  int width;
  LineStyle style;
  bool bold;
};

/// One polyline call: its points and the pen settings it was drawn with.
struct PolylineOp {
  std::vector<PointMm> points;
  Rgb colour;
  int width;
  LineStyle style;
};

/// A surface that records every drawing operation instead of drawing. A polyline is recorded
/// as the lines between its points, as a line to each point would be, and once more whole. Texts
/// measure `kCharWidthMm` per character (more when bold) and `kTextHeightMm` high.
class RecordingSurface : public PenSurface {
 public:
  explicit RecordingSurface(SizeMm size = {250, 150}) : size_(size) {}

  void clear() override;
  SizeMm innerSize() const override { return size_; }
  using PenSurface::lineTo;
  using PenSurface::rectangle;
  void lineTo(PointMm to, Rgb colour) override;
  void polyline(std::span<const PointMm> points) override;
  void rectangle(PointMm corner, PointMm opposite, Rgb colour) override;
  void text(std::string_view text) override;
  double textWidthMm(std::string_view text) const override;
  double textHeightMm(std::string_view) const override { return kTextHeightMm; }

  static constexpr double kCharWidthMm = 1.5;
  static constexpr double kBoldFactor = 1.2;
  static constexpr double kTextHeightMm = 4.0;

  /// Every operation since the surface was made or forgotten.
  const std::vector<DrawOp>& ops() const { return ops_; }
  /// The operations of one kind.
  std::vector<DrawOp> ops(DrawOp::Kind kind) const;
  /// The texts drawn, in order.
  std::vector<std::string> texts() const;
  /// The first text with these characters, or null.
  const DrawOp* findText(const std::string& text) const;
  /// The lines drawn in this colour.
  std::vector<DrawOp> lines(Rgb colour) const;
  /// Every polyline call, in order.
  const std::vector<PolylineOp>& polylines() const { return polylines_; }
  /// Forgets the operations recorded so far; the pen settings stay.
  void forget() {
    ops_.clear();
    polylines_.clear();
  }
  /// The pen settings now.
  LineStyle lineStyle() const { return style_; }
  int lineWidth() const { return width_; }

 private:
  void record(DrawOp::Kind kind, PointMm from, PointMm to, std::string text, Rgb colour);

  SizeMm size_;
  std::vector<DrawOp> ops_;
  std::vector<PolylineOp> polylines_;
};

}  // namespace qlx::test
