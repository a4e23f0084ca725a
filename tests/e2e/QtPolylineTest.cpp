/*
 * Draws polylines on an offscreen surface and samples the finished image at positions given in
 * millimetres. The tests clear the surface and set width and colour before drawing, then check
 * both the ink and the position the surface reports afterwards.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <vector>

#include "platform/qt/drawing/QtImageSurface.h"

namespace qlx {
namespace {

constexpr Rgb kBlue{0, 0, 0xFF};

// Flooring picks the pixel that contains the point, where rounding could pick its neighbour. The
// thresholds leave room for blended edges, while a white pixel fails on its high red and green.
bool inked(const QImage& image, QPointF at) {
  const QPoint p(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
  const QColor c = image.pixelColor(p);
  return c.blue() > 150 && c.red() < 150 && c.green() < 150;
}

// A long zigzag 2 pixels wide, as the chart draws its curves: every point and the middle of
// every segment is inked, and nothing far from the path.
TEST(QtPolyline, DrawsEverySegmentOfALongPath) {
  constexpr int kPoints = 199;
  QtImageSurface surface(QtImageSurface::pixelsFor({250, 60}));
  std::vector<PointMm> points;
  for (int k = 0; k < kPoints; ++k) points.push_back({10.0 + k, k % 2 == 0 ? 20.0 : 40.0});
  surface.clear();
  surface.setLineWidth(2);
  surface.setPenColour(kBlue);
  surface.polyline(points);
  EXPECT_EQ(surface.position(), points.back());

  const QImage image = surface.image();
  auto pixel = [](PointMm at) { return QPointF(at.x * kScreenDotsPerMm, at.y * kScreenDotsPerMm); };
  for (int k = 0; k + 1 < kPoints; ++k) {
    SCOPED_TRACE(k);
    const PointMm a = points[static_cast<std::size_t>(k)];
    const PointMm b = points[static_cast<std::size_t>(k) + 1];
    EXPECT_TRUE(inked(image, pixel(a)));
    EXPECT_TRUE(inked(image, pixel({(a.x + b.x) / 2, (a.y + b.y) / 2})));
  }
  // (5, 10) lies left of the zigzag, which starts at x = 10; (100, 50) is within its x range but
  // beyond its largest y, 40.
  EXPECT_FALSE(inked(image, pixel({5, 10})));
  EXPECT_FALSE(inked(image, pixel({100, 50})));
}

TEST(QtPolyline, OnePointOnlyMovesThePosition) {
  QtImageSurface surface(QtImageSurface::pixelsFor({50, 50}));
  surface.clear();
  surface.setLineWidth(2);
  surface.setPenColour(kBlue);
  const std::vector<PointMm> one{{20, 20}};
  surface.polyline(one);
  EXPECT_EQ(surface.position(), (PointMm{20, 20}));
  EXPECT_FALSE(inked(surface.image(), {20 * kScreenDotsPerMm, 20 * kScreenDotsPerMm}));
}

}  // namespace
}  // namespace qlx
