/*
 * Maps parameter points to frame pixels and back, scaling by FrameScale and flipping the y axis.
 * The integer path truncates each pixel offset, and the double path keeps fractions.
 */
#include "render/frame_mapping.h"

#include <cmath>

namespace zenphal {
namespace {

// The integer part, toward zero, of a value kept within +-1e6.
int Truncate(double v) {
  // Clamping keeps static_cast<int> within int range, where an out-of-range double would be
  // undefined; e.g. 3e9 becomes 1000000.
  constexpr double kLimit = 1e6;
  if (!(v > -kLimit)) return static_cast<int>(-kLimit);  // also catches NaN
  if (v > kLimit) return static_cast<int>(kLimit);
  return static_cast<int>(v);
}

}  // namespace

PixelPoint ParameterToPixel(const ParameterRectangle& r, float x, float y) {
  const double s = FrameScale(r);
  // With s = 2 and gapFrom = 0, y = 10 gives Y = 550 - 20 = 530.
  return {kFrameLeft + Truncate(s * (static_cast<double>(x) - r.mismatchFrom)),
          kFrameBottom - Truncate(s * (static_cast<double>(y) - r.gapFrom))};
}

Point PixelToParameter(const ParameterRectangle& r, int X, int Y) {
  return PixelToParameter(r, static_cast<double>(X), static_cast<double>(Y));
}

Point PixelToParameter(const ParameterRectangle& r, double X, double Y) {
  // Truncation in ParameterToPixel is not undone, so a round trip can shift a point by up to 1/s.
  const double s = FrameScale(r);
  return {static_cast<float>(r.mismatchFrom + (X - kFrameLeft) / s),
          static_cast<float>(r.gapFrom + (kFrameBottom - Y) / s)};
}

bool PixelInFrame(double X, double Y) {
  return X >= kFrameLeft && X <= kFrameRight && Y >= kFrameTop && Y <= kFrameBottom;
}

bool PixelInFrame(int X, int Y) { return PixelInFrame(static_cast<double>(X), static_cast<double>(Y)); }

}  // namespace zenphal
