#pragma once

namespace qlx {

/// Twips (1/1440 inch) in a millimetre: the window is laid out in twips, the chart in mm.
inline constexpr double kTwipsPerMm = 1440.0 / 25.4;

/// A rectangle in twips.
struct Twips {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

}  // namespace qlx
