#include "decomposition/exact_cell.h"

#include <cmath>
#include <limits>

namespace zenphal {

mpq_class ExactScoring::ScoreAt(const CAlignment& a, const mpq_class& x, const mpq_class& y) const {
  mpq_class score = x * model.XSlope(a) + y * model.YSlope(a);
  for (const ScoreKind kind : kScoreKinds) {
    if (!model.plane.Spans(kind)) score += mpq_class(model.fixed.Of(kind)) * SignedCount(a, kind);
  }
  return score;
}

mpq_class ExactScoring::FixedDifference(const CAlignment& a, const CAlignment& b) const {
  mpq_class difference = 0;
  for (const ScoreKind kind : kScoreKinds) {
    if (!model.plane.Spans(kind)) {
      difference += mpq_class(model.fixed.Of(kind)) * (SignedCount(a, kind) - SignedCount(b, kind));
    }
  }
  return difference;
}

ExactPolygon RectanglePolygon(const ParameterRectangle& r) {
  const mpq_class left(r.mismatchFrom), right(r.mismatchTo), bottom(r.gapFrom), top(r.gapTo);
  if (!(left < right) || !(bottom < top)) return {};
  return {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
}

ExactPolygon ClipToHalfPlane(const ExactPolygon& polygon, const mpq_class& a, const mpq_class& b,
                             const mpq_class& c) {
  const size_t n = polygon.size();
  if (n == 0) return {};
  std::vector<mpq_class> slack(n);  // c - (a x + b y): >= 0 inside
  bool allInside = true, allOutside = true;
  for (size_t i = 0; i < n; ++i) {
    slack[i] = c - a * polygon[i].x - b * polygon[i].y;
    if (sgn(slack[i]) < 0) allInside = false;
    if (sgn(slack[i]) > 0) allOutside = false;
  }
  if (allInside) return polygon;
  ExactPolygon out;
  if (allOutside) {
    // Touching the line at most: keep what lies on it (zero area).
    for (size_t i = 0; i < n; ++i) {
      if (sgn(slack[i]) == 0) out.push_back(polygon[i]);
    }
    return out;
  }
  const auto push = [&out](ExactPoint p) {
    if (out.empty() || !(out.back() == p)) out.push_back(std::move(p));
  };
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    const int si = sgn(slack[i]), sj = sgn(slack[j]);
    if (si >= 0) push(polygon[i]);
    if ((si > 0 && sj < 0) || (si < 0 && sj > 0)) {
      // The edge crosses the line: t = slack_i / (slack_i - slack_j).
      const mpq_class t = slack[i] / (slack[i] - slack[j]);
      push(ExactPoint{polygon[i].x + t * (polygon[j].x - polygon[i].x),
                      polygon[i].y + t * (polygon[j].y - polygon[i].y)});
    }
  }
  if (out.size() > 1 && out.front() == out.back()) out.pop_back();
  return out;
}

ExactPolygon ExactCell(const CAlignment& alignment, std::span<const CAlignment* const> others,
                       const ExactScoring& scoring, const ParameterRectangle& r) {
  ExactPolygon cell = RectanglePolygon(r);
  for (const CAlignment* other : others) {
    if (cell.empty()) break;
    if (other->SameAlignment(alignment)) continue;
    // score(alignment) >= score(other)
    //   <=> a x + b y <= c, with a and b the differences of the plane's two
    //   scores' costs and c that of the fixed scores' part (on the default
    //   plane dX x + dG y <= match dM - indel dI, d = alignment - other).
    const ScoringModel& m = scoring.model;
    const mpq_class a(m.XSlope(*other) - m.XSlope(alignment));
    const mpq_class b(m.YSlope(*other) - m.YSlope(alignment));
    const mpq_class c = scoring.FixedDifference(alignment, *other);
    if (sgn(a) == 0 && sgn(b) == 0) {
      // The two score in parallel: one is better everywhere, or they tie.
      if (sgn(c) < 0) cell.clear();
      continue;
    }
    cell = ClipToHalfPlane(cell, a, b, c);
  }
  return cell;
}

mpq_class Area(const ExactPolygon& polygon) {
  mpq_class twice = 0;
  const size_t n = polygon.size();
  if (n < 3) return twice;
  for (size_t i = 0; i < n; ++i) {
    const ExactPoint& p = polygon[i];
    const ExactPoint& q = polygon[(i + 1) % n];
    twice += p.x * q.y - q.x * p.y;
  }
  return twice / 2;
}

ExactPoint Centroid(const ExactPolygon& polygon) {
  mpq_class twice = 0, cx = 0, cy = 0;
  const size_t n = polygon.size();
  for (size_t i = 0; i < n; ++i) {
    const ExactPoint& p = polygon[i];
    const ExactPoint& q = polygon[(i + 1) % n];
    const mpq_class cross = p.x * q.y - q.x * p.y;
    twice += cross;
    cx += (p.x + q.x) * cross;
    cy += (p.y + q.y) * cross;
  }
  return ExactPoint{cx / (3 * twice), cy / (3 * twice)};
}

namespace {

// The float nearest to a rational (ties to even), by bracketing the value
// between two neighbouring floats.
float NearestFloat(const mpq_class& v) {
  float f = static_cast<float>(v.get_d());
  // get_d truncates; step to the neighbour that is closer if there is one.
  const float below = std::nextafter(f, -std::numeric_limits<float>::infinity());
  const float above = std::nextafter(f, std::numeric_limits<float>::infinity());
  float best = f;
  mpq_class bestError = abs(v - mpq_class(f));
  for (float candidate : {below, above}) {
    const mpq_class error = abs(v - mpq_class(candidate));
    if (error < bestError) {
      best = candidate;
      bestError = error;
    }
  }
  return best;
}

}  // namespace

Point ToFloatPoint(const ExactPoint& p) { return Point{NearestFloat(p.x), NearestFloat(p.y)}; }

}  // namespace zenphal
