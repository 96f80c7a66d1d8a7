// Every plane sound: at random points of each of the six planes the best
// listed alignment scores what the straightforward aligner's optimum scores
// there, and the regions cover the rectangle.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "decomposition/decomposition.h"
#include "decomposition/regions.h"
#include "engine/aligner.h"
#include "engine/rna_structure.h"
#include "engine/scoring_model.h"
#include "formats/structure_source.h"
#include "testing/reference_aligner.h"

namespace zenphal {

// The six planes, the default first.
inline const Plane kSixPlanes[] = {
    {ScoreKind::kMismatch, ScoreKind::kGap}, {ScoreKind::kIndel, ScoreKind::kGap},
    {ScoreKind::kMatch, ScoreKind::kGap},    {ScoreKind::kMismatch, ScoreKind::kIndel},
    {ScoreKind::kMatch, ScoreKind::kMismatch}, {ScoreKind::kMatch, ScoreKind::kIndel},
};

inline std::string PlaneName(const Plane& plane) {
  return std::string(ScoreKindName(plane.x)) + " x " + ScoreKindName(plane.y);
}

// A model on plane: match 1, mismatch 1, indel 0.5, gap 1.5 where fixed; the
// plane's scores over [0, 2] x [0, 3].
inline ScoringModel ModelOn(const Plane& plane) {
  ScoringModel m;
  m.plane = plane;
  m.fixed = PointScores{.match = 1.0f, .indel = 0.5f, .mismatch = 1.0f, .gap = 1.5f};
  m.fixed.Of(plane.x) = 0.0f;
  m.fixed.Of(plane.y) = 0.0f;
  m.x = ScoreRange{0.0f, 2.0f};
  m.y = ScoreRange{0.0f, 3.0f};
  return m;
}

inline void ExpectPlaneSound(const CRnaStructure& a, const CRnaStructure& b, const ScoringModel& m,
                             const std::string& where, int points = 60) {
  SCOPED_TRACE(where + ", " + PlaneName(m.plane));
  CAligner aligner(a, b, m);
  CDecomposition d;
  d.Init(m.x.from, m.x.to, m.y.from, m.y.to);
  d.SetAligner(&aligner);
  d.Run();
  d.SetAligner(nullptr);
  ASSERT_GT(d.PolygonCount(), 0);
  EXPECT_FALSE(d.Incomplete());
  double total = 0.0;
  std::string regions;
  const std::vector<Region> all = RegionsOf(d);
  for (size_t i = 0; i < all.size(); ++i) {
    const CAlignment& p = d.Polygon(static_cast<int>(i));
    // Alignments that score alike everywhere (equal counts of the plane's
    // two scores, equal fixed part: one mismatch against two indels at
    // mismatch 1 and indel 0.5) share one region: count it once.
    bool alikeEarlier = false;
    for (size_t e = 0; e < i; ++e) {
      const CAlignment& q = d.Polygon(static_cast<int>(e));
      alikeEarlier = alikeEarlier || (m.InParallel(p, q) && m.ScoreAt(p, m.x.from, m.y.from) ==
                                                               m.ScoreAt(q, m.x.from, m.y.from));
    }
    if (!alikeEarlier) total += all[i].area;
    regions += "\n  " + std::to_string(i + 1) + ": M" + std::to_string(p.matchCount) + " X" +
               std::to_string(p.mismatchCount) + " I" + std::to_string(p.indelCount) + " G" +
               std::to_string(p.gapCount) + ", area " + std::to_string(all[i].area);
  }
  const double area = RectangleArea(d);
  EXPECT_NEAR(total, area, 1e-4 * area) << "the regions:" << regions;
  CReferenceAligner reference(a, b, m);
  std::mt19937 random(23u);
  std::uniform_real_distribution<float> px(m.x.from, m.x.to), py(m.y.from, m.y.to);
  for (int k = 0; k < points; ++k) {
    const float x = px(random), y = py(random);
    reference.SetPoint(x, y);
    CAlignment optimum;
    reference.Compute(optimum);
    const double expected = m.ScoreAt(optimum, x, y);
    double best = m.ScoreAt(d.Polygon(0), x, y);
    for (int i = 1; i < d.PolygonCount(); ++i) best = std::max(best, m.ScoreAt(d.Polygon(i), x, y));
    // Both are scores of alignments in double precision; the reference
    // fills in single precision, so its choice may differ by a rounding.
    EXPECT_NEAR(best, expected, 1e-4 * (1.0 + std::fabs(expected))) << "at (" << x << ", " << y << ")";
  }
}

}  // namespace zenphal
