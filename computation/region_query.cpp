#include "computation/region_query.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "formats/score_text.h"

namespace zenphal {
double TieTolerance(double score) { return 1e-9 * std::max(1.0, std::abs(score)); }

double ScoreAt(const Computation& computation, const CAlignment& r, float x, float y) {
  return computation.Input().scoring.ScoreAt(r, x < 0.0f ? 0.0f : x, y < 0.0f ? 0.0f : y);
}

void CheckPointInRectangle(const Computation& computation, float x, float y) {
  if (!computation.HasRun()) throw InputError("the point needs a decomposition; nothing has been computed");
  const CDecomposition& d = computation.Decomposition();
  if (!(x >= d.mismatchFrom && x <= d.mismatchTo && y >= d.gapFrom && y <= d.gapTo)) {
    throw InputError("the point (" + ScoreTextOf(x) + ", " + ScoreTextOf(y) +
                     ") lies outside the rectangle: mismatch " + ScoreTextOf(d.mismatchFrom) + " to " +
                     ScoreTextOf(d.mismatchTo) + ", gap " + ScoreTextOf(d.gapFrom) + " to " +
                     ScoreTextOf(d.gapTo));
  }
}

std::vector<int> OptimalPolygonsAt(const Computation& computation, float x, float y) {
  CheckPointInRectangle(computation, x, y);
  const CDecomposition& d = computation.Decomposition();
  std::vector<double> scores(static_cast<size_t>(d.PolygonCount()));
  double best = -INFINITY;
  for (int i = 0; i < d.PolygonCount(); ++i) {
    scores[static_cast<size_t>(i)] = ScoreAt(computation, d.Polygon(i), x, y);
    best = std::max(best, scores[static_cast<size_t>(i)]);
  }
  std::vector<int> optimal;
  for (int i = 0; i < d.PolygonCount(); ++i) {
    if (best - scores[static_cast<size_t>(i)] <= TieTolerance(best)) optimal.push_back(i);
  }
  return optimal;
}

int PreferredPolygon(const CDecomposition& d, const std::vector<int>& polygons) {
  if (polygons.empty()) return -1;
  const ScoringModel& model = d.Aligner()->Model();
  int chosen = -1;
  for (int i : polygons) {
    if (chosen < 0 || model.Prefers(d.Polygon(i), d.Polygon(chosen))) chosen = i;
  }
  return chosen;
}

}  // namespace zenphal
