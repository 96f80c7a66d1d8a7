/*
 * Turns a finished decomposition's polygons into plane regions, each with the convex hull of its
 * edges' ends, its area and its share of the rectangle. Borders are found by scaling every hull
 * into picture pixels with FrameScale. Bounding boxes rule out distant pairs, and each pair of
 * hull sides is then tested for a long enough collinear overlap. ColourRegions works on the
 * neighbour lists this produces, and HullDistance and RegionOfAlignment let callers find a region
 * by point or by alignment.
 */
#include "decomposition/regions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace zenphal {
namespace {

struct Vec {
  double x = 0, y = 0;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
double Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double Length(Vec a) { return std::sqrt(Dot(a, a)); }

// Distance from p to the segment a-b.
double SegmentDistance(Vec p, Vec a, Vec b) {
  const Vec ab = b - a;
  const double len2 = Dot(ab, ab);
  // t is p's projection onto a-b as a fraction of its length; a zero-length segment uses t = 0,
  // the distance to a.
  double t = len2 > 0 ? Dot(p - a, ab) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const Vec q{a.x + t * ab.x, a.y + t * ab.y};
  return Length(p - q);
}

// Whether two hull sides, in picture pixels, lie on one line for a stretch
// longer than minOverlap: both ends of each within eps of the other's line.
bool ShareBorder(Vec a, Vec b, Vec c, Vec d, double eps, double minOverlap) {
  const double len = Length(b - a);
  if (len < minOverlap) return false;
  const Vec u{(b.x - a.x) / len, (b.y - a.y) / len};
  // Crossing with the unit vector u gives each end's perpendicular distance from a-b's line.
  if (std::abs(Cross(u, c - a)) > eps || std::abs(Cross(u, d - a)) > eps) return false;
  const double tc = Dot(u, c - a), td = Dot(u, d - a);
  // The overlap of the projections is clipped to [0, len]: len 10, tc 8 and td 15 give 10 - 8 = 2,
  // below the 3-pixel minimum.
  const double overlap = std::min(len, std::max(tc, td)) - std::max(0.0, std::min(tc, td));
  return overlap > minOverlap;
}

// Which regions share a border, measured in picture pixels (y up, unrounded).
void FindNeighbours(std::vector<Region>& regions, const ParameterRectangle& r) {
  // Example: a rectangle 10 wide and 5 high gives s = 50 pixels per unit.
  const double s = FrameScale(r);
  const size_t n = regions.size();
  std::vector<std::vector<Vec>> pixels(n);
  std::vector<std::array<double, 4>> boxes(n);
  for (size_t i = 0; i < n; ++i) {
    auto& box = boxes[i];
    box = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
           -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (const Point& p : regions[i].vertices) {
      const Vec q{s * (p.x - r.mismatchFrom), s * (p.y - r.gapFrom)};
      pixels[i].push_back(q);
      // The box is kept as min x, min y, max x, max y.
      box = {std::min(box[0], q.x), std::min(box[1], q.y), std::max(box[2], q.x), std::max(box[3], q.y)};
    }
  }
  constexpr double kEps = kBorderSlackPixels, kMinOverlap = kBorderPixels;
  for (size_t i = 0; i < n; ++i) {
    // A hull of one point has no side to share.
    if (pixels[i].size() < 2) continue;
    for (size_t j = i + 1; j < n; ++j) {
      if (pixels[j].size() < 2) continue;
      const auto& a = boxes[i];
      const auto& b = boxes[j];
      // Boxes more than kEps apart on either axis cannot share a border, so their sides are never
      // compared.
      if (a[0] > b[2] + kEps || b[0] > a[2] + kEps || a[1] > b[3] + kEps || b[1] > a[3] + kEps) continue;
      bool shared = false;
      const auto& p = pixels[i];
      const auto& q = pixels[j];
      for (size_t u = 0; u < p.size() && !shared; ++u) {
        for (size_t v = 0; v < q.size() && !shared; ++v) {
          // The modulo closes each hull from its last corner back to its first.
          shared = ShareBorder(p[u], p[(u + 1) % p.size()], q[v], q[(v + 1) % q.size()], kEps, kMinOverlap);
        }
      }
      if (shared) {
        regions[i].neighbours.push_back(static_cast<int>(j));
        regions[j].neighbours.push_back(static_cast<int>(i));
      }
    }
  }
  for (Region& region : regions) std::sort(region.neighbours.begin(), region.neighbours.end());
}

}  // namespace

std::vector<Point> ConvexHull(const std::vector<Edge>& edges) {
  std::vector<Vec> points;
  points.reserve(2 * edges.size());
  for (const Edge& e : edges) {
    points.push_back({e.x1, e.y1});
    points.push_back({e.x2, e.y2});
  }
  // Ends are sorted by x then y, and exact duplicates are dropped, since edges listed twice repeat
  // their ends.
  std::sort(points.begin(), points.end(), [](Vec a, Vec b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  points.erase(std::unique(points.begin(), points.end(), [](Vec a, Vec b) { return a.x == b.x && a.y == b.y; }),
               points.end());
  std::vector<Point> out;
  const auto keep = [&out](const std::vector<Vec>& corners, size_t count) {
    for (size_t i = 0; i < count; ++i) out.push_back(Point{static_cast<float>(corners[i].x), static_cast<float>(corners[i].y)});
  };
  if (points.size() < 3) {
    keep(points, points.size());
    return out;
  }
  std::vector<Vec> hull(2 * points.size());
  size_t k = 0;
  for (const Vec& p : points) {  // lower hull
    while (k >= 2 && Cross(hull[k - 1] - hull[k - 2], p - hull[k - 2]) <= 0) --k;
    hull[k++] = p;
  }
  // The upper chain runs right to left from the second-to-last point; `lower` stops it from
  // popping lower-chain corners.
  for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {  // upper hull
    const Vec& p = points[i];
    while (k >= lower && Cross(hull[k - 1] - hull[k - 2], p - hull[k - 2]) <= 0) --k;
    hull[k++] = p;
  }
  // Example: a unit square's four corners leave k = 5, with (0, 0) at both ends, and four are
  // kept, counter-clockwise.
  keep(hull, k - 1);  // the last corner is the first
  return out;
}

double HullArea(const std::vector<Point>& hull) {
  if (hull.size() < 3) return 0.0;
  double twice = 0.0;
  for (size_t i = 0; i < hull.size(); ++i) {
    const Point& a = hull[i];
    const Point& b = hull[(i + 1) % hull.size()];
    // Shoelace sum; its absolute value makes the orientation irrelevant, e.g. a unit square gives
    // twice = 2 and area 1.
    twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return std::abs(twice) / 2.0;
}

double HullDistance(const std::vector<Point>& hull, Point point) {
  if (hull.empty()) return std::numeric_limits<double>::infinity();
  const Vec p{point.x, point.y};
  const auto at = [&](size_t i) { return Vec{hull[i].x, hull[i].y}; };
  if (hull.size() == 1) return Length(p - at(0));
  bool inside = hull.size() >= 3;
  double nearest = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < hull.size(); ++i) {
    const Vec a = at(i), b = at((i + 1) % hull.size());
    // A point strictly right of a counter-clockwise side is outside; on a side it counts as
    // inside, at distance 0.
    if (Cross(b - a, p - a) < 0) inside = false;
    nearest = std::min(nearest, SegmentDistance(p, a, b));
  }
  return inside ? 0.0 : nearest;
}

double PolygonArea(const PolygonRecord& polygon) { return HullArea(ConvexHull(polygon.edges)); }

double RectangleArea(const CDecomposition& d) {
  return (static_cast<double>(d.mismatchTo) - d.mismatchFrom) * (static_cast<double>(d.gapTo) - d.gapFrom);
}

double PolygonShare(double polygonArea, const CDecomposition& d) {
  const double rectangle = RectangleArea(d);
  // Example: area 12.5 in a 10 by 5 rectangle gives 0.25; an area above the rectangle's is capped
  // at 1.
  return rectangle > 0.0 ? std::min(1.0, polygonArea / rectangle) : 0.0;
}

std::vector<Region> RegionsOf(const CDecomposition& d) {
  std::vector<Region> regions(static_cast<size_t>(d.PolygonCount()));
  for (int i = 0; i < d.PolygonCount(); ++i) {
    Region& region = regions[static_cast<size_t>(i)];
    region.vertices = ConvexHull(d.Polygon(i).edges);
    region.area = HullArea(region.vertices);
    region.share = PolygonShare(region.area, d);
  }
  // Without a frame scale the pixel measure is undefined, so every region keeps an empty neighbour
  // list.
  if (HasFrameScale(d.Rectangle())) FindNeighbours(regions, d.Rectangle());
  return regions;
}

int RegionOfAlignment(const CDecomposition& d, const CAlignment& record) {
  for (int i = 0; i < d.PolygonCount(); ++i) {
    // A linear scan that returns the first polygon matching the record.
    if (d.Polygon(i).SameAlignment(record)) return i;
  }
  return -1;
}

// Smallest-last: regions are taken off the map fewest-neighbours first and
// coloured in the reverse order.
std::vector<int> ColourRegions(const std::vector<std::vector<int>>& neighbours, int colourCount) {
  const int n = static_cast<int>(neighbours.size());
  std::vector<int> degree(n), order;
  std::vector<bool> removed(n, false);
  for (int i = 0; i < n; ++i) degree[i] = static_cast<int>(neighbours[i].size());
  order.reserve(n);
  for (int step = 0; step < n; ++step) {
    int pick = -1;
    for (int i = 0; i < n; ++i) {
      // Each step takes the remaining region with the fewest remaining neighbours, ties going to
      // the lowest index.
      if (!removed[i] && (pick < 0 || degree[i] < degree[pick])) pick = i;
    }
    removed[pick] = true;
    order.push_back(pick);
    for (int j : neighbours[pick]) {
      if (!removed[j]) --degree[j];
    }
  }
  std::vector<int> colours(n, -1);
  std::vector<int> used(static_cast<size_t>(colourCount), 0);
  // In reverse removal order, a region's coloured neighbours are those removed after it, at most
  // its degree when it was removed.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    std::vector<bool> taken(static_cast<size_t>(colourCount), false);
    for (int j : neighbours[*it]) {
      if (colours[j] >= 0) taken[colours[j]] = true;
    }
    int best = -1;
    for (int c = 0; c < colourCount; ++c) {
      // Among free colours the least used wins, ties going to the lowest colour, which spreads the
      // colours evenly.
      if (!taken[c] && (best < 0 || used[c] < used[best])) best = c;
    }
    if (best < 0) {  // only for a map that is not planar: any colour, least used
      best = static_cast<int>(std::min_element(used.begin(), used.end()) - used.begin());
    }
    colours[*it] = best;
    ++used[best];
  }
  return colours;
}

}  // namespace zenphal
