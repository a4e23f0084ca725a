#pragma once

#include <QRect>
#include <cmath>

namespace qlx::gui {

/// Twips per device-independent pixel: 1440 twips to the inch at 96 pixels to the inch.
inline constexpr int kTwipsPerPixel = 15;
/// Device-independent pixels per millimetre.
inline constexpr double kPixelsPerMm = 96.0 / 25.4;

/// A length in twips as whole pixels, rounded to the nearest.
inline int twipsToPixels(int twips) {
  return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

/// A length in pixels as twips.
inline int pixelsToTwips(int pixels) {
  return pixels * kTwipsPerPixel;
}

/// A rectangle given in twips, in pixels.
inline QRect twipsRect(int left, int top, int width, int height) {
  return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

/// A length in millimetres as whole pixels, rounded to the nearest.
inline int mmToPixels(double mm) {
  return static_cast<int>(std::lround(mm * kPixelsPerMm));
}

}  // namespace qlx::gui
