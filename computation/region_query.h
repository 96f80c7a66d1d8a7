#pragma once
// Which regions of a finished decomposition hold a point of the rectangle:
// the one point location of the view's hover and click, the Python module
// and the robustness figure.
#include <optional>
#include <vector>

#include "computation/computation.h"

namespace zenphal {

// How far apart the scores of different counts that tie at a point may be
// (they agree to rounding).
double TieTolerance(double score);

// The score of a listed alignment at (x, y) from its counts, read through the
// computation's scoring model exactly as the aligner scores it at that point
// (PointAligner::ScoreOf; negative x and y taken as 0).
double ScoreAt(const Computation& computation, const CAlignment& record, float x, float y);

// Throws InputError when the computation has not run or the point lies
// outside its rectangle (its bounds included).
void CheckPointInRectangle(const Computation& computation, float x, float y);

// The regions (polygon indexes in list order, ascending) at (x, y) of the
// last run:
// - tolerance 0: those whose alignments score best there among the listed
//   ones, by their counts alone (no aligner call), ties within rounding: one
//   inside a polygon, two on an edge, more at a corner. Exact for a complete
//   run, where every point's optimal alignment is listed. Given `score` (the
//   aligner's optimum there), those that tie with it instead: none when the
//   run lists no alignment that good. Throws as CheckPointInRectangle.
// - tolerance > 0 (a picture's pixel, in score units): what the picture shows
//   there: the regions whose outline (Region::vertices) holds the point, its
//   border within tolerance included, or else the nearest one within three
//   times the tolerance (a sliver the search's tolerance left between
//   regions). Two or more: the point is on a border. Never throws.
std::vector<int> RegionsAt(const Computation& computation, float x, float y, double tolerance = 0.0,
                           std::optional<double> score = std::nullopt);

// Of polygons optimal at one point, the one the scoring model prefers
// (ScoringModel::Prefers; on the default plane the fewest mismatches, then
// the fewest gaps): the one optimal just to the right of the point (and, on a
// vertical edge, just above it), so that the choice never depends on a tie
// break. -1 for an empty list.
int PreferredPolygon(const CDecomposition& decomposition, const std::vector<int>& polygons);

}  // namespace zenphal
