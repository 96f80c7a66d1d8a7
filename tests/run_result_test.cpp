// What a run keeps once: each polygon's outline (one hull routine), area,
// share, neighbours and agreement; and the one point location, by scores and
// by outline, on a decomposition worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "computation/computation.h"
#include "computation/outputs.h"
#include "computation/region_query.h"
#include "computation/robustness.h"
#include "computation/run_agreement.h"
#include "decomposition/regions.h"
#include "formats/structure_source.h"

namespace zenphal {
namespace {

std::vector<Edge> Square() { return {{1, 1, 0, 1}, {0, 0, 1, 0}, {1, 0, 1, 1}, {0, 1, 0, 0}, {1, 0, 1, 1}}; }

void ExpectVertices(const std::vector<Point>& hull, const std::vector<Point>& expected) {
  ASSERT_EQ(hull.size(), expected.size());
  for (size_t i = 0; i < hull.size(); ++i) {
    EXPECT_EQ(hull[i].x, expected[i].x) << "corner " << i;
    EXPECT_EQ(hull[i].y, expected[i].y) << "corner " << i;
  }
}

TEST(RegionOutline, TheHullOfTheEdgesEndsCounterClockwise) {
  // Edges in any order and direction, one listed twice: the four corners from
  // the lowest leftmost one on, counter-clockwise.
  const std::vector<Point> square = ConvexHull(Square());
  ExpectVertices(square, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  EXPECT_DOUBLE_EQ(HullArea(square), 1.0);
  // A corner on a side is no corner.
  const std::vector<Point> triangle = ConvexHull({{0, 0, 1, 0}, {1, 0, 2, 0}, {2, 0, 0, 1}, {0, 1, 0, 0}});
  ExpectVertices(triangle, {{0, 0}, {2, 0}, {0, 1}});
  EXPECT_DOUBLE_EQ(HullArea(triangle), 1.0);
  // Edges that enclose nothing: their ends, no area.
  const std::vector<Point> segment = ConvexHull({{0, 0, 2, 2}, {2, 2, 0, 0}});
  ExpectVertices(segment, {{0, 0}, {2, 2}});
  EXPECT_EQ(HullArea(segment), 0.0);
  EXPECT_TRUE(ConvexHull({}).empty());
  EXPECT_EQ(HullArea({}), 0.0);

  EXPECT_EQ(HullDistance(square, Point{0.5f, 0.5f}), 0.0);
  EXPECT_EQ(HullDistance(square, Point{1.0f, 0.5f}), 0.0);  // on a side
  EXPECT_DOUBLE_EQ(HullDistance(square, Point{2.0f, 0.5f}), 1.0);
  EXPECT_DOUBLE_EQ(HullDistance(square, Point{4.0f, 5.0f}), 5.0);  // from the corner (1, 1)
  EXPECT_DOUBLE_EQ(HullDistance(segment, Point{2.0f, 0.0f}), std::sqrt(2.0));
  EXPECT_EQ(HullDistance({}, Point{0, 0}), std::numeric_limits<double>::infinity());

  PolygonRecord polygon;
  for (const Edge& e : Square()) polygon.AddEdge(e.x1, e.y1, e.x2, e.y2);
  EXPECT_DOUBLE_EQ(PolygonArea(polygon), 1.0);
}

// "A" against "C" on [0, 2] x [0, 2]: the mismatch (score -x) wins where
// x < 1 + 2y, the two indels with their two gaps (score -1 - 2y) where
// x > 1 + 2y: the triangle (1, 0), (2, 0), (2, 0.5) of area 0.25.
TEST(RunResult, OneRunByHand) {
  ComputationInput input;
  input.first.bases = "A";
  input.second.bases = "C";
  Computation c(input);
  EXPECT_TRUE(c.Result().regions.empty());
  c.Run();
  const CDecomposition& d = c.Decomposition();
  const RunResult& result = c.Result();
  ASSERT_EQ(d.PolygonCount(), 2);
  ASSERT_EQ(result.regions.size(), 2u);
  const int triangle = d.Polygon(0).mismatchCount == 0 ? 0 : 1;
  const int rest = 1 - triangle;
  const Region& t = result.regions[static_cast<size_t>(triangle)];
  const Region& r = result.regions[static_cast<size_t>(rest)];
  ASSERT_EQ(t.vertices.size(), 3u);
  EXPECT_NEAR(t.area, 0.25, 1e-5);
  EXPECT_NEAR(t.share, 0.25 / 4.0, 1e-6);
  EXPECT_NEAR(r.area, 3.75, 1e-5);
  EXPECT_NEAR(t.share + r.share, 1.0, 1e-6);
  EXPECT_EQ(t.neighbours, std::vector<int>{rest});
  EXPECT_EQ(r.neighbours, std::vector<int>{triangle});
  for (int i = 0; i < 2; ++i) {
    const Region& region = result.regions[static_cast<size_t>(i)];
    ExpectVertices(region.vertices, ConvexHull(d.Polygon(i).edges));
    EXPECT_EQ(region.area, PolygonArea(d.Polygon(i)));
    EXPECT_EQ(region.share, PolygonShare(region.area, d));
  }
  EXPECT_FALSE(result.agreement);
  EXPECT_EQ(result.AgreementOf(0), nullptr);

  // By scores: one inside, both on the edge; by outline within a tolerance:
  // the same inside, both within it of the edge, the nearest across a
  // sliver, none far off.
  EXPECT_EQ(RegionsAt(c, 1.9f, 0.1f), std::vector<int>{triangle});
  EXPECT_EQ(RegionsAt(c, 1.9f, 0.1f, 0.004), std::vector<int>{triangle});
  EXPECT_EQ(RegionsAt(c, 1.5f, 0.25f), (std::vector<int>{0, 1}));
  EXPECT_EQ(RegionsAt(c, 1.5f, 0.25f, 0.004), (std::vector<int>{0, 1}));
  EXPECT_EQ(RegionsAt(c, 0.5f, 1.5f, 0.004), std::vector<int>{rest});
  EXPECT_EQ(RegionsAt(c, 2.005f, 0.1f, 0.004), std::vector<int>{triangle});  // beyond the side, within 3 tolerances
  EXPECT_TRUE(RegionsAt(c, 2.5f, 0.1f, 0.004).empty());
  // Tied with a given score (the aligner's): none when no listed alignment is that good.
  EXPECT_EQ(RegionsAt(c, 1.9f, 0.1f, 0.0, c.AlignAt(1.9f, 0.1f).score), std::vector<int>{triangle});
  EXPECT_TRUE(RegionsAt(c, 1.9f, 0.1f, 0.0, 5.0).empty());

  // The robustness figure reads the same regions.
  const PointRobustness robustness = RobustnessAt(c, 1.9f, 0.1f);
  EXPECT_EQ(robustness.polygon, triangle);
  EXPECT_EQ(robustness.area, t.area);
  EXPECT_EQ(robustness.share, t.share);
}

// With a reference, the run measures the agreement once; the JSON reads it.
TEST(RunResult, TheAgreementIsMeasuredOncePerRun) {
  ComputationInput in;
  const std::string file = std::string(ZENPHAL_EXAMPLES_DIR) + "/agreement-toy.sto";
  SetStructures(in, LoadStructureSource(file + "#one"), LoadStructureSource(file + "#two"));
  ASSERT_TRUE(in.reference);
  Computation c(in);
  EXPECT_THROW(AgreementOfRun(c), InputError);
  c.Run();
  const RunResult& result = c.Result();
  ASSERT_TRUE(result.agreement);
  const std::optional<DecompositionAgreement> again = AgreementOf(c, result.regions);
  ASSERT_TRUE(again);
  ASSERT_EQ(result.agreement->regions.size(), static_cast<size_t>(c.Decomposition().PolygonCount()));
  for (int i = 0; i < c.Decomposition().PolygonCount(); ++i) {
    ASSERT_NE(result.AgreementOf(i), nullptr);
    EXPECT_EQ(result.AgreementOf(i)->Agreement(), again->regions[static_cast<size_t>(i)].Agreement());
  }
  EXPECT_EQ(result.agreement->summary.best, again->summary.best);
  EXPECT_EQ(result.AgreementOf(-1), nullptr);
  EXPECT_EQ(result.AgreementOf(c.Decomposition().PolygonCount()), nullptr);
  EXPECT_EQ(DecompositionJsonText(c), DecompositionJsonText(c, &*again));
}

}  // namespace
}  // namespace zenphal
