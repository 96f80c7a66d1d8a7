#pragma once
// Exact geometry of the decomposition: the cell of the rectangle in which one
// alignment scores at least as well as each of a set of others. Counts are
// integers and scores single-precision values, so every line and vertex is a
// rational number and rational arithmetic (GMP) decides every comparison:
// no tolerance is involved. The search uses these cells to check what its
// floating-point walk found; tests use them as an independent judge.
//
// Cost: clipping against n alignments is O(n * vertices) rational
// operations; a cell has few vertices, so a few microseconds per alignment.
#include <gmpxx.h>

#include <span>
#include <vector>

#include "decomposition/geometry.h"
#include "engine/alignment.h"
#include "engine/scoring_model.h"

namespace zenphal {

struct ExactPoint {
  mpq_class x;
  mpq_class y;
  bool operator==(const ExactPoint&) const = default;
};

// A convex polygon, counter-clockwise, no two consecutive vertices equal;
// empty when the cell is empty.
using ExactPolygon = std::vector<ExactPoint>;

// A scoring model in rationals: score = match*M - mismatch*X - indel*I -
// gap*G, the plane's two scores taken from the point (x, y) and the other
// two fixed (on the default plane match*M - x*X - indel*I - y*G).
struct ExactScoring {
  ScoringModel model;
  explicit ExactScoring(const ScoringModel& scoring) : model(scoring) {}
  mpq_class ScoreAt(const CAlignment& a, const mpq_class& x, const mpq_class& y) const;
  // The part of score(a) - score(b) that the fixed scores make.
  mpq_class FixedDifference(const CAlignment& a, const CAlignment& b) const;
};

ExactPolygon RectanglePolygon(const ParameterRectangle& r);

// The part of the polygon where a*x + b*y <= c.
ExactPolygon ClipToHalfPlane(const ExactPolygon& polygon, const mpq_class& a, const mpq_class& b, const mpq_class& c);

// Where `alignment` scores at least as well as every record of `others`
// within the rectangle. Records that stand for the same alignment
// (SameAlignment) are passed over.
ExactPolygon ExactCell(const CAlignment& alignment, std::span<const CAlignment* const> others,
                       const ExactScoring& scoring, const ParameterRectangle& r);

mpq_class Area(const ExactPolygon& polygon);  // 0 for fewer than three vertices
// The centroid of a polygon of positive area.
ExactPoint Centroid(const ExactPolygon& polygon);
// The nearest single-precision point (each coordinate rounded to nearest).
Point ToFloatPoint(const ExactPoint& p);

}  // namespace zenphal
