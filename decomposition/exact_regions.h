#pragma once
// The regions of a decomposition as exact cells: where each listed
// alignment scores at least as well as every other listed one, in rational
// arithmetic (exact_cell.h), then rounded once. The cells of the listed
// alignments cover the rectangle and overlap only on their borders, so their
// areas add up to the rectangle's; a corner that several cells share, or
// that lies on a side, is the same rational in each and rounds to the same
// single-precision point (no near-duplicates from the search's tolerances).
// This is the geometry the JSON and the Python module give; the pictures
// and the view draw the search's own outlines (regions.h).
//
// Cost: one exact cell per polygon against every other, O(polygons^2)
// clippings of a few rational operations each (about 0.1 s for 170 regions).
#include <vector>

#include "decomposition/decomposition.h"
#include "engine/plane.h"
#include "engine/scoring_model.h"

namespace zenphal {

struct ExactRegion {
  // Counter-clockwise, each corner rounded to the nearest single-precision
  // point, corners that round alike merged; empty when the cell has no area.
  std::vector<Point> vertices;
  double area = 0.0;   // the exact cell's, rounded once
  double share = 0.0;  // area / the rectangle's area, rounded once
  // The other polygons (indices, ascending) whose alignments score like this
  // one everywhere (the same counts of the plane's two scores, the same
  // fixed part): they share this cell, so shares add up to 1 when each such
  // group is counted once.
  std::vector<int> alike;
};

// One per polygon, in list order.
std::vector<ExactRegion> ExactRegionsOf(const CDecomposition& decomposition, const ScoringModel& model);

}  // namespace zenphal
