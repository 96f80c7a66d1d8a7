/*
 * Floating-point plane geometry for the ray-shooting walk: angles of directions and lines, where a
 * ray meets a line, a segment or the rectangle's sides, and which side of the rectangle a line
 * lies along. Intermediate values are worked out in double and rounded to float only at the end.
 * Near, WithinTolerance and kTolerance settle near-ties, and kNoPoint stands for "no
 * intersection".
 */
#include "decomposition/geometry.h"

#include <algorithm>
#include <cmath>

namespace zenphal {
namespace {

// Double copies, so sums such as g + kPi are formed in double before the single rounding to float.
constexpr double kPiD = kPi;
constexpr double kTwoPiD = kTwoPi;

// Inclusive at both ends, and the order of a and b does not matter.
bool Between(double v, double a, double b) { return std::min(a, b) <= v && v <= std::max(a, b); }

ScoreLine Vertical(float x) {
  ScoreLine line;
  line.vertical = true;
  line.xValue = x;
  return line;
}

ScoreLine Horizontal(float y) {
  ScoreLine line;
  line.slope = 0.0f;
  line.intercept = y;
  return line;
}

}  // namespace

// Maps the longer side onto kFrameSide; a 2 by 1 rectangle gives kFrameSide / 2. A longer side of
// zero or negative length gives an infinite or negative scale, which HasFrameScale reports as
// false.
float FrameScale(const ParameterRectangle& r) {
  const float w = r.mismatchTo - r.mismatchFrom;
  const float h = r.gapTo - r.gapFrom;
  return w >= h ? static_cast<float>(kFrameSide) / w : static_cast<float>(kFrameSide) / h;
}

bool HasFrameScale(const ParameterRectangle& r) {
  const float s = FrameScale(r);
  return std::isfinite(s) && s > 0.0f;
}

// Pairs whose x values are within tolerance snap to π/2 or 3π/2 by the sign of dy, and equal
// points give π/2. Otherwise the angle is the atan of the slope, plus π when p2 lies to the left,
// or plus 2π when it is negative. For (0,0) to (−1,−1): atan(1) = π/4, plus π gives 5π/4.
float DirectionAngle(Point p1, Point p2) {
  if (WithinTolerance(p1.x, p2.x)) return p1.y <= p2.y ? kHalfPi : kThreeHalfPi;
  const double g = std::atan((static_cast<double>(p2.y) - p1.y) / (static_cast<double>(p2.x) - p1.x));
  if (p2.x < p1.x) return static_cast<float>(g + kPiD);
  return static_cast<float>(g >= 0 ? g : g + kTwoPiD);
}

// Uses no tolerance snap. A negative angle just below zero can round to exactly kTwoPi after 2π is
// added, and it is mapped to 0 so the result stays in [0, 2π).
float TrueDirectionAngle(Point p1, Point p2) {
  const double g = std::atan2(static_cast<double>(p2.y) - p1.y, static_cast<double>(p2.x) - p1.x);
  const float angle = static_cast<float>(g >= 0 ? g : g + kTwoPiD);
  return angle < kTwoPi ? angle : 0.0f;
}

// The angle lies in [0, π). Lines with negative slope add π, so slope −1 gives 3π/4.
float LineAngle(const ScoreLine& line) {
  if (line.vertical) return kHalfPi;
  const double g = std::atan(static_cast<double>(line.slope));
  return static_cast<float>(line.slope < 0.0f ? g + kPiD : g);
}

bool IsVerticalRay(const Ray& ray) { return Near(ray.angle, kHalfPi) || Near(ray.angle, kThreeHalfPi); }

float Distance(Point p, Point q) {
  const double dx = static_cast<double>(p.x) - q.x;
  const double dy = static_cast<double>(p.y) - q.y;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

Point RayLineIntersection(const Ray& ray, const ScoreLine& line) {
  const double x0 = ray.x, y0 = ray.y, a = ray.angle;
  const double t = std::tan(a);
  const bool rayVertical = IsVerticalRay(ray);
  // Both lines are vertical, or they are parallel within tolerance, so they have no single
  // crossing.
  if (rayVertical && line.vertical) return kNoPoint;
  if (!rayVertical && !line.vertical && Near(t, line.slope)) return kNoPoint;

  // The point is worked out and tested in double; only the result is stored.
  double x, y;
  bool accepted;
  if (rayVertical) {
    x = x0;
    y = static_cast<double>(line.slope) * x0 + line.intercept;
    accepted = (Near(a, kHalfPi) && y > y0) || (Near(a, kThreeHalfPi) && y <= y0);
  } else {
    // Equating the ray's line y = t(x − x0) + y0 with y = slope·x + intercept gives this x. For a
    // ray from (0,0) at π/4 (t = 1) and the line y = −x + 2: x = (0 − 0 − 2)/(−1 − 1) = 1, y = 1.
    x = line.vertical ? static_cast<double>(line.xValue)
                      : (y0 - t * x0 - line.intercept) / (static_cast<double>(line.slope) - t);
    y = t * x + y0 - t * x0;
    // The crossing lies ahead of the origin when its offsets from the origin share the signs of
    // sin and cos of the ray's angle.
    accepted = std::sin(a) * (y - y0) >= 0 && std::cos(a) * (x - x0) >= 0;
  }
  const Point X{static_cast<float>(x), static_cast<float>(y)};
  if (accepted) return X;
  // A point just behind the origin still counts as on the ray.
  if (std::sqrt((x - x0) * (x - x0) + (y - y0) * (y - y0)) <= kTolerance) return X;
  return kNoPoint;
}

Point RaySegmentIntersection(const Ray& ray, float x1, float y1, float x2, float y2) {
  ScoreLine line;
  // A segment with equal x values becomes a vertical line, since its slope would divide by zero.
  if (x1 == x2) {
    line = Vertical(x1);
  } else {
    line.slope = static_cast<float>((static_cast<double>(y2) - y1) / (static_cast<double>(x2) - x1));
    line.intercept = static_cast<float>(y1 - static_cast<double>(line.slope) * x1);
  }
  const Point X = RayLineIntersection(ray, line);
  if (X.IsExactlyMarker()) return kNoPoint;
  if (Distance(X, Point{x1, y1}) < kTolerance || Distance(X, Point{x2, y2}) < kTolerance) return X;
  // For a nearly vertical or nearly horizontal segment, the crossing's coordinate across the
  // segment is matched with Near, and only the coordinate along it must lie between the ends.
  if (Near(x1, x2) && Near(X.x, x1) && Between(X.y, y1, y2)) return X;
  if (x1 != x2) {
    const double slope = (static_cast<double>(y2) - y1) / (static_cast<double>(x2) - x1);
    if (Near(slope, 0.0) && Near(X.y, y1) && Between(X.x, x1, x2)) return X;
  }
  if (Between(X.x, x1, x2) && Between(X.y, y1, y2)) return X;
  return kNoPoint;
}

// A ray running along a side exits at that side's far end in the ray's direction. Otherwise the
// hit on each of the four sides is computed, and the one farthest from the origin is taken; the
// result is kNoPoint when no side is hit.
Point RayExit(const ParameterRectangle& r, const Ray& ray) {
  const float x0 = ray.x, y0 = ray.y, a = ray.angle;
  const bool onVerticalSide = Near(x0, r.mismatchFrom) || Near(x0, r.mismatchTo);
  const bool onHorizontalSide = Near(y0, r.gapFrom) || Near(y0, r.gapTo);
  if (Near(a, kHalfPi) && onVerticalSide) return Point{x0, r.gapTo};
  if (Near(a, kThreeHalfPi) && onVerticalSide) return Point{x0, r.gapFrom};
  if (Near(a, 0.0) && onHorizontalSide) return Point{r.mismatchTo, y0};
  if (Near(a, kPi) && onHorizontalSide) return Point{r.mismatchFrom, y0};

  const Point sides[4] = {
      RaySegmentIntersection(ray, r.mismatchFrom, r.gapFrom, r.mismatchFrom, r.gapTo),  // left
      RaySegmentIntersection(ray, r.mismatchTo, r.gapTo, r.mismatchTo, r.gapFrom),      // right
      RaySegmentIntersection(ray, r.mismatchTo, r.gapTo, r.mismatchFrom, r.gapTo),      // top
      RaySegmentIntersection(ray, r.mismatchFrom, r.gapFrom, r.mismatchTo, r.gapFrom),  // bottom
  };
  const Point origin{x0, y0};
  Point best = kNoPoint;
  float bestDistance = 0.0f;
  bool found = false;
  for (const Point& p : sides) {
    if (p.HasMarkerCoordinate()) continue;
    const float d = Distance(origin, p);
    if (!found || d > bestDistance) {
      best = p;
      bestDistance = d;
      found = true;
    }
  }
  return best;
}

Point CrossingOfLine(const ParameterRectangle& r, const ScoreLine& line, const Ray& ray) {
  const float phi = LineAngle(line);
  const float phiOpposite = static_cast<float>(static_cast<double>(phi) + kPiD);
  // A ray parallel to the line, in either direction, gets no crossing.
  if (WithinTolerance(ray.angle, phi) || WithinTolerance(ray.angle, phiOpposite)) return kNoPoint;
  const Point X = RayLineIntersection(ray, line);
  const double tol = kTolerance;
  // The crossing counts only within the rectangle widened by kTolerance on every side.
  if (r.mismatchFrom - tol <= X.x && X.x <= r.mismatchTo + tol && r.gapFrom - tol <= X.y && X.y <= r.gapTo + tol) {
    return X;
  }
  return kNoPoint;
}

// A steep line is placed by its x: xValue when vertical, else its crossing of y = 0. A flat line
// is placed by its intercept. The sides are tried left, top, right, bottom, and the first match
// wins.
int SideOf(const ParameterRectangle& r, const ScoreLine& line) {
  const float phi = LineAngle(line);
  const bool steep = WithinTolerance(phi, kHalfPi);
  double X = 0.0;
  if (steep) X = line.vertical ? line.xValue : -static_cast<double>(line.intercept) / line.slope;
  const bool flat = WithinTolerance(phi, 0.0);
  if (steep && WithinTolerance(X, r.mismatchFrom)) return kLeftSide;
  if (flat && WithinTolerance(line.intercept, r.gapTo)) return kTopSide;
  if (steep && WithinTolerance(X, r.mismatchTo)) return kRightSide;
  if (flat && WithinTolerance(line.intercept, r.gapFrom)) return kBottomSide;
  return kNoSide;
}

// Returns the first side through p whose flag is still 0, tried left, right, then bottom; any
// other point gets the top line.
ScoreLine SideLine(const ParameterRectangle& r, Point p, const std::array<uint8_t, 4>& flags) {
  if (WithinTolerance(p.x, r.mismatchFrom) && flags[kLeftSide] == 0) return Vertical(r.mismatchFrom);
  if (WithinTolerance(p.x, r.mismatchTo) && flags[kRightSide] == 0) return Vertical(r.mismatchTo);
  if (WithinTolerance(p.y, r.gapFrom) && flags[kBottomSide] == 0) return Horizontal(r.gapFrom);
  return Horizontal(r.gapTo);
}

}  // namespace zenphal
