// The decomposition judged exactly, independently of the search: the cells
// of the listed alignments in rational arithmetic, and the straightforward
// aligner's optimum at every vertex of those cells and at random points. A
// decomposition passes when every listed alignment owns a cell of positive
// area, the cells fill the rectangle, no alignment the straightforward
// aligner finds scores better than every listed one anywhere, and each drawn
// polygon lies on its alignment's cell.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "decomposition/decomposition.h"
#include "decomposition/exact_cell.h"
#include "engine/aligner.h"
#include "engine/errors.h"
#include "engine/rna_structure.h"
#include "formats/example_table.h"
#include "formats/structure_source.h"
#include "testing/reference_aligner.h"
#include "test_support.h"

namespace zenphal {

inline const std::string kTestsuite = ZENPHAL_INFERNAL_DIR;

inline CRnaStructure Load(const std::string& operand) {
  const StructureSource s = LoadStructureSource(operand);
  return CRnaStructure(s);
}

struct Case {
  float match = 1.0f, indel = 0.5f;
  float mismatchFrom = 0.0f, mismatchTo = 2.0f, gapFrom = 0.0f, gapTo = 2.0f;
  AlignmentMode mode = AlignmentMode::kGlobal;
};

inline ScoringModel ModelOf(const Case& c) {
  ScoringModel model = ScoringModel::WithMatchAndIndel(c.match, c.indel);
  model.mode = c.mode;
  return model;
}

inline std::vector<const CAlignment*> Listed(const CDecomposition& d) {
  std::vector<const CAlignment*> out;
  for (int i = 0; i < d.PolygonCount(); ++i) out.push_back(&d.Polygon(i));
  return out;
}

inline mpq_class BestListed(const std::vector<const CAlignment*>& listed, const ExactScoring& s, const mpq_class& x,
                     const mpq_class& y) {
  mpq_class best = s.ScoreAt(*listed.front(), x, y);
  for (const CAlignment* a : listed) best = std::max(best, s.ScoreAt(*a, x, y));
  return best;
}

// Judges a finished decomposition of a and b; `where` names the case.
inline void ExpectExactlyWhole(const CRnaStructure& a, const CRnaStructure& b, const CDecomposition& d, const Case& c,
                        const std::string& where, int randomPoints = 60) {
  SCOPED_TRACE(where);
  ASSERT_GT(d.PolygonCount(), 0);
  EXPECT_TRUE(d.Certified());
  EXPECT_FALSE(d.Incomplete());
  const ExactScoring scoring(ModelOf(c));
  const ParameterRectangle rect = d.Rectangle();
  const auto listed = Listed(d);
  CReferenceAligner reference(a, b, ModelOf(c));
  const auto expectNothingBetter = [&](Point p) {
    reference.SetPoint(p.x, p.y);
    CAlignment optimum;
    reference.Compute(optimum);
    const mpq_class x(p.x), y(p.y);
    EXPECT_LE(scoring.ScoreAt(optimum, x, y), BestListed(listed, scoring, x, y))
        << "an unlisted alignment is better at (" << p.x << ", " << p.y << ")";
  };
  mpq_class total = 0;
  for (size_t i = 0; i < listed.size(); ++i) {
    const ExactPolygon cell = ExactCell(*listed[i], listed, scoring, rect);
    const mpq_class area = Area(cell);
    EXPECT_GT(sgn(area), 0) << "polygon " << i + 1 << " is optimal nowhere with positive area";
    // Alignments that score alike everywhere (equal mismatch and gap counts,
    // equal constant part) share one cell: count it once.
    const bool alikeEarlier = std::any_of(listed.begin(), listed.begin() + static_cast<long>(i), [&](const CAlignment* e) {
      return e->mismatchCount == listed[i]->mismatchCount && e->gapCount == listed[i]->gapCount &&
             scoring.ScoreAt(*e, 0, 0) == scoring.ScoreAt(*listed[i], 0, 0);
    });
    if (!alikeEarlier) total += area;
    for (const ExactPoint& v : cell) expectNothingBetter(ToFloatPoint(v));
    // The drawn edges lie on the polygon's cell: its alignment is optimal
    // at their ends, to the search's resolution.
    for (const Edge& e : d.Polygon(static_cast<int>(i)).edges) {
      for (Point p : {Point{e.x1, e.y1}, Point{e.x2, e.y2}}) {
        const mpq_class x(p.x), y(p.y);
        const mpq_class gap = BestListed(listed, scoring, x, y) - scoring.ScoreAt(*listed[i], x, y);
        EXPECT_LE(gap.get_d(), 0.01 * std::max(1.0f, c.match)) << "polygon " << i + 1 << " edge end (" << p.x
                                                                << ", " << p.y << ") lies off its cell";
      }
    }
  }
  // The cells tile the rectangle: no gap, and no overlap beyond shared edges.
  const mpq_class rectangleArea = Area(RectanglePolygon(rect));
  EXPECT_EQ(total, rectangleArea);
  std::mt19937 random(7u);
  for (int k = 0; k < randomPoints; ++k) {
    const float x = std::uniform_real_distribution<float>(c.mismatchFrom, c.mismatchTo)(random);
    const float y = std::uniform_real_distribution<float>(c.gapFrom, c.gapTo)(random);
    expectNothingBetter(Point{x, y});
  }
}

inline void Decompose(const CRnaStructure& a, const CRnaStructure& b, const Case& c, CDecomposition& d) {
  CAligner aligner(a, b, ModelOf(c));
  d.Init(c.mismatchFrom, c.mismatchTo, c.gapFrom, c.gapTo);
  d.SetAligner(&aligner);
  d.Run();
  d.SetAligner(nullptr);
}

inline bool ListsCounts(const CDecomposition& d, int match, int mismatch, int indel, int gap) {
  for (int i = 0; i < d.PolygonCount(); ++i) {
    const CAlignment& p = d.Polygon(i);
    if (p.matchCount == match && p.mismatchCount == mismatch && p.indelCount == indel && p.gapCount == gap) return true;
  }
  return false;
}

}  // namespace zenphal
