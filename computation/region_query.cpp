/*
 * Finds which polygons of a finished decomposition hold a point, in one of two ways. The first
 * compares the listed alignments' scores at the point, worked out from their counts through
 * ScoreAt, and keeps those within TieTolerance of the best. The second uses the regions' drawn
 * outlines and a pixel tolerance. PreferredPolygon then picks one polygon from a set of ties,
 * using the model's own preference.
 */
#include "computation/region_query.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "formats/score_text.h"

namespace zenphal {
// A relative tolerance with an absolute floor: a score of -26 allows 2.6e-8, a score of 0.5 allows
// 1e-9.
double TieTolerance(double score) { return 1e-9 * std::max(1.0, std::abs(score)); }

double ScoreAt(const Computation& computation, const CAlignment& r, float x, float y) {
  return computation.Input().scoring.ScoreAt(r, x < 0.0f ? 0.0f : x, y < 0.0f ? 0.0f : y);
}

void CheckPointInRectangle(const Computation& computation, float x, float y) {
  if (!computation.HasRun()) throw InputError("the point needs a decomposition; nothing has been computed");
  const CDecomposition& d = computation.Decomposition();
  // The bounds test is negated as a whole, so a NaN coordinate, which fails every comparison, is
  // rejected too.
  if (!(x >= d.mismatchFrom && x <= d.mismatchTo && y >= d.gapFrom && y <= d.gapTo)) {
    throw InputError("the point (" + ScoreTextOf(x) + ", " + ScoreTextOf(y) +
                     ") lies outside the rectangle: mismatch " + ScoreTextOf(d.mismatchFrom) + " to " +
                     ScoreTextOf(d.mismatchTo) + ", gap " + ScoreTextOf(d.gapFrom) + " to " +
                     ScoreTextOf(d.gapTo));
  }
}

namespace {

std::vector<int> RegionsByOutline(const std::vector<Region>& regions, Point p, double tolerance) {
  std::vector<int> found;
  int nearest = -1;
  double nearestDistance = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < regions.size(); ++i) {
    const double distance = HullDistance(regions[i].vertices, p);
    if (distance <= tolerance) found.push_back(static_cast<int>(i));
    if (distance < nearestDistance) {
      nearestDistance = distance;
      nearest = static_cast<int>(i);
    }
  }
  // The nearest region is taken only when no outline holds the point. With no regions at all,
  // nearest stays -1 and the list stays empty.
  if (found.empty() && nearest >= 0 && nearestDistance <= 3 * tolerance) found.push_back(nearest);
  return found;
}

}  // namespace

std::vector<int> RegionsAt(const Computation& computation, float x, float y, double tolerance,
                           std::optional<double> score) {
  // Outline mode returns before CheckPointInRectangle, so it never throws for a point outside the
  // rectangle.
  if (tolerance > 0.0) return RegionsByOutline(computation.Result().regions, Point{x, y}, tolerance);
  CheckPointInRectangle(computation, x, y);
  const CDecomposition& d = computation.Decomposition();
  std::vector<double> scores(static_cast<size_t>(d.PolygonCount()));
  // With no polygons, best stays at minus infinity and no index is returned.
  double best = -INFINITY;
  for (int i = 0; i < d.PolygonCount(); ++i) {
    scores[static_cast<size_t>(i)] = ScoreAt(computation, d.Polygon(i), x, y);
    best = std::max(best, scores[static_cast<size_t>(i)]);
  }
  std::vector<int> optimal;
  for (int i = 0; i < d.PolygonCount(); ++i) {
    const double s = scores[static_cast<size_t>(i)];
    // Given the aligner's score, ties are measured against it rather than against the best listed
    // score, so a run missing the true optimum returns nothing.
    const bool ties = score ? std::abs(s - *score) <= TieTolerance(*score) : best - s <= TieTolerance(best);
    if (ties) optimal.push_back(i);
  }
  return optimal;
}

int PreferredPolygon(const CDecomposition& d, const std::vector<int>& polygons) {
  if (polygons.empty()) return -1;
  const ScoringModel& model = d.Aligner()->Model();
  int chosen = -1;
  for (int i : polygons) {
    // chosen changes only when Prefers favours the new polygon, so the first of the list wins
    // among those it does not order.
    if (chosen < 0 || model.Prefers(d.Polygon(i), d.Polygon(chosen))) chosen = i;
  }
  return chosen;
}

}  // namespace zenphal
