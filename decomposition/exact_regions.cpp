/*
 * Builds one region per listed polygon, in list order. Each polygon's rational cell is clipped
 * against every listed polygon within the rectangle. Collinear corners are removed while the
 * values are still exact, and only then is each corner rounded to single precision. Area and share
 * come from the exact area, each rounded once.
 */
#include "decomposition/exact_regions.h"

#include "decomposition/exact_cell.h"

namespace zenphal {
namespace {

// Without the corners that lie on the line through their neighbours (a cut
// through a corner can leave one).
ExactPolygon WithoutStraightCorners(ExactPolygon polygon) {
  // Each removal shifts the indices, so the scan restarts after every erase; it stops at three
  // corners, so a triangle is never reduced further.
  bool removed = true;
  while (removed && polygon.size() > 3) {
    removed = false;
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
      const ExactPoint& a = polygon[(i + n - 1) % n];
      const ExactPoint& b = polygon[i];
      const ExactPoint& c = polygon[(i + 1) % n];
      // The cross product of a→b and b→c is exactly zero only when b lies on the line through a
      // and c.
      if (sgn((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x)) == 0) {
        polygon.erase(polygon.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
        break;
      }
    }
  }
  return polygon;
}

}  // namespace

std::vector<ExactRegion> ExactRegionsOf(const CDecomposition& d, const ScoringModel& model) {
  const int n = d.PolygonCount();
  std::vector<const CAlignment*> all;
  all.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) all.push_back(&d.Polygon(i));
  const ExactScoring scoring(model);
  const ParameterRectangle rectangle = d.Rectangle();
  const ExactPolygon whole = RectanglePolygon(rectangle);
  const mpq_class rectangleArea = Area(whole);
  std::vector<ExactRegion> regions(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    ExactRegion& region = regions[static_cast<size_t>(i)];
    const ExactPolygon cell = ExactCell(*all[static_cast<size_t>(i)], all, scoring, rectangle);
    const mpq_class area = Area(cell);
    // A cell that is empty, a segment or a point leaves this region with no vertices, zero area
    // and share, and an empty alike list.
    if (sgn(area) <= 0) continue;
    for (const ExactPoint& corner : WithoutStraightCorners(cell)) {
      const Point p = ToFloatPoint(corner);
      const bool same = !region.vertices.empty() && region.vertices.back().x == p.x && region.vertices.back().y == p.y;
      if (!same) region.vertices.push_back(p);
    }
    // Rounding can make the last corner equal the first, which would close the outline twice.
    while (region.vertices.size() > 1 && region.vertices.front().x == region.vertices.back().x &&
           region.vertices.front().y == region.vertices.back().y) {
      region.vertices.pop_back();
    }
    region.area = area.get_d();
    // A rectangle with no area yields an empty polygon of area 0, so the share stays 0 and there
    // is no division by zero.
    if (sgn(rectangleArea) > 0) region.share = mpq_class(area / rectangleArea).get_d();
    for (int j = 0; j < n; ++j) {
      const CAlignment& a = *all[static_cast<size_t>(i)];
      const CAlignment& b = *all[static_cast<size_t>(j)];
      // Polygons with the same slopes in both plane scores and the same fixed part score equally
      // at every point, so their cells coincide. Each such pair is listed in both regions, and j
      // rises, so the list is ascending.
      if (j != i && model.InParallel(a, b) && sgn(scoring.FixedDifference(a, b)) == 0) region.alike.push_back(j);
    }
  }
  return regions;
}

}  // namespace zenphal
