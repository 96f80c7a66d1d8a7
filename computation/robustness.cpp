/*
 * Measures how robust the alignment optimal at a point is. It asks the aligner for the optimum
 * there, keeps the listed polygons that tie with that score and picks the preferred one. It then
 * copies that region's area and share of the rectangle.
 */
#include "computation/robustness.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "computation/region_query.h"

namespace zenphal {

PointRobustness RobustnessAt(Computation& computation, float x, float y) {
  if (!computation.HasRun()) throw InputError("the robustness needs a decomposition; nothing has been computed");
  CheckPointInRectangle(computation, x, y);
  const CDecomposition& d = computation.Decomposition();
  PointRobustness r;
  r.x = x;
  r.y = y;
  // The listed alignments that tie with the aligner's optimum there.
  const PointResult at = computation.AlignAt(x, y);
  // Comparing against the aligner's score makes an incomplete run give polygon -1 instead of a
  // wrong region.
  const std::vector<int> optimal = RegionsAt(computation, x, y, 0.0, at.score);
  r.optimalPolygons = static_cast<int>(optimal.size());
  r.polygon = PreferredPolygon(d, optimal);
  if (r.polygon >= 0) {
    const Region& region = computation.Result().regions.at(static_cast<size_t>(r.polygon));
    r.area = region.area;
    r.share = region.share;
  }
  return r;
}

}  // namespace zenphal
