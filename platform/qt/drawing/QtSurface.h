#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <array>
#include <functional>
#include <optional>
#include <utility>

#include "platform/PenSurface.h"

class QPaintDevice;

namespace qlx {

/// A drawing surface on a Qt paint device (an image, a PDF writer, a printer). Millimetres
/// become device pixels at the device's resolution; line widths are device pixels. The pen
/// settings and the current position belong to the surface, so they survive a change of
/// device and the ends of painting.
class QtSurface : public PenSurface {
 public:
  /// A surface on no device yet: it draws nothing and measures texts as empty.
  explicit QtSurface(int fontPointSize);
  ~QtSurface() override;

  QtSurface(const QtSurface&) = delete;
  QtSurface& operator=(const QtSurface&) = delete;

  /// Draws on this device from now on: `dotsPerMm` of its pixels make a millimetre and its
  /// drawable area is `size`. Null draws nothing.
  void setDevice(QPaintDevice* device, double dotsPerMm, SizeMm size);
  /// Begins painting on the device now rather than at the first drawing; false when the
  /// device refuses (a printer that cannot start, a file that cannot be written).
  bool start() { return painter() != nullptr; }
  /// Ends the painting, so the device holds everything drawn; drawing again begins anew.
  /// False when the device refused to begin or to end.
  bool finish();
  /// Called after every change of the drawing (to schedule a repaint).
  void onDrawn(std::function<void()> drawn) { drawn_ = std::move(drawn); }
  /// False when the device refused to be painted on.
  bool usable() const { return !refused_; }
  /// The point size of the text drawn from now on.
  void setFontPointSize(int points) {
    fontPointSize_ = points;
    fonts_ = {};
  }

  void clear() override;
  SizeMm innerSize() const override { return size_; }
  using PenSurface::lineTo;
  using PenSurface::rectangle;
  void lineTo(PointMm to, Rgb colour) override;
  /// One path in one call: drawPolyline, or on an image with a wide pen drawLines of its
  /// segments.
  void polyline(std::span<const PointMm> points) override;
  void rectangle(PointMm corner, PointMm opposite, Rgb colour) override;
  void text(std::string_view text) override;
  double textWidthMm(std::string_view text) const override;
  double textHeightMm(std::string_view text) const override;

 private:
  // The font of the following texts and its metrics on the device.
  struct Font {
    QFont font;
    QFontMetricsF metrics;
  };
  QPainter* painter();
  const Font& font() const;
  void usePen(Rgb colour);
  QPointF device(PointMm at) const { return {at.x * dotsPerMm_, at.y * dotsPerMm_}; }
  void drawn();

  QPaintDevice* device_ = nullptr;
  double dotsPerMm_ = 1.0;
  SizeMm size_;
  int fontPointSize_;
  // Normal and bold, made at first use after each clear and change of device: a chart measures
  // thousands of time labels, and a new application font shows from the next drawing on.
  mutable std::array<std::optional<Font>, 2> fonts_;
  QPainter painter_;
  bool refused_ = false;
  std::function<void()> drawn_;
};

}  // namespace qlx
