#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <string>

#include "platform/qt/drawing/QtSurface.h"

namespace qlx {

/// Screen pixels per millimetre (96 to the inch), the resolution of the chart on screen.
inline constexpr double kScreenDotsPerMm = 96.0 / 25.4;
/// The point size of the chart's text on screen.
inline constexpr int kScreenFontPointSize = 8;

/// A surface that keeps its drawing in an image: the window's chart surface and the PNG
/// picture of the chart. A new size keeps what was drawn until the next clear.
class QtImageSurface : public QtSurface {
 public:
  /// An image of `pixels` screen pixels; `pixelRatio` device pixels make one of them.
  explicit QtImageSurface(QSize pixels = {1, 1}, qreal pixelRatio = 1.0,
                          int fontPointSize = kScreenFontPointSize);
  // The painting ends before the image it paints on goes.
  ~QtImageSurface() override { finish(); }
  /// An image of this size in millimetres at screen resolution.
  static QSize pixelsFor(SizeMm size);

  /// Resizes the image to `pixels` screen pixels.
  void resize(QSize pixels, qreal pixelRatio = 1.0);
  /// The drawing so far.
  const QImage& image();
  /// Writes the drawing as a PNG file, in place only when whole; false and the reason in `why`
  /// when it cannot be written.
  bool savePng(const QString& path, std::string* why = nullptr);

 private:
  QImage image_;
};

}  // namespace qlx
