/*
 * Keeps a drawing in an image that outlives each painting on it. A resize builds a new white
 * image, copies the old picture to its top left and points the base surface at it. Readers get the
 * pixels through image(), which ends the painting first; later drawing begins a new one on the
 * same image.
 */
#include "platform/qt/drawing/QtImageSurface.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/qt/WholeFile.h"

namespace qlx {

namespace {

QImage blankImage(QSize pixels, qreal pixelRatio) {
  // At least one dot each way, since a QImage without width or height is null and cannot be
  // painted on.
  const QSize dots(std::max(1, static_cast<int>(std::lround(pixels.width() * pixelRatio))),
                   std::max(1, static_cast<int>(std::lround(pixels.height() * pixelRatio))));
  QImage image(dots, QImage::Format_RGB32);
  image.setDevicePixelRatio(pixelRatio);
  image.fill(Qt::white);
  return image;
}

}  // namespace

QtImageSurface::QtImageSurface(QSize pixels, qreal pixelRatio, int fontPointSize)
    : QtSurface(fontPointSize) {
  resize(pixels, pixelRatio);
}

QSize QtImageSurface::pixelsFor(SizeMm size) {
  return {static_cast<int>(std::lround(size.width * kScreenDotsPerMm)),
          static_cast<int>(std::lround(size.height * kScreenDotsPerMm))};
}

void QtImageSurface::resize(QSize pixels, qreal pixelRatio) {
  finish();
  QImage resized = blankImage(pixels, pixelRatio);
  if (!image_.isNull()) {
    QPainter copy(&resized);
    copy.drawImage(0, 0, image_);
  }
  image_ = std::move(resized);
  // The scale stays that of the screen at any pixel ratio, because the painter applies the image's
  // ratio itself: 96 pixels are 25.4 mm.
  setDevice(&image_, kScreenDotsPerMm,
            {std::max(0, pixels.width()) / kScreenDotsPerMm,
             std::max(0, pixels.height()) / kScreenDotsPerMm});
}

const QImage& QtImageSurface::image() {
  finish();
  return image_;
}

bool QtImageSurface::savePng(const QString& path, std::string* why) {
  // Written beside the file and put in its place only when whole, so a failing disk leaves an
  // earlier picture as it was.
  WholeFile file(path);
  if (!file.open()) {
    if (why != nullptr) *why = file.error();
    return false;
  }
  const bool encoded = image().save(&file.device(), "PNG");
  if (!encoded) file.abandon();
  if (encoded && file.commit()) return true;
  if (why != nullptr) {
    *why = file.error().empty() ? std::string("the picture could not be encoded") : file.error();
  }
  return false;
}

}  // namespace qlx
