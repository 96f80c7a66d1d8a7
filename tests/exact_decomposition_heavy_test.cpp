// The exact judgement on the larger cases: a 300-base family pair whose
// rays once probed the no-point marker, and wide rectangles.
#include "exact_check.h"

namespace zenphal {
namespace {

// A Plant_SRP pair whose rays met no crossing and probed the no-point
// marker until a loop bound (tens of thousands of probes).
TEST(ExactDecomposition, PlantSrpPairEndsItsRaysWithoutTheMarker) {
  const CRnaStructure a = Load(kTestsuite + "/Plant_SRP.sto#ABRL01000488.1/5816-6128");
  const CRnaStructure b = Load(kTestsuite + "/Plant_SRP.sto#AC079888.10/27802-27492");
  CDecomposition d;
  Decompose(a, b, Case{}, d);
  EXPECT_TRUE(d.Certified());
  EXPECT_FALSE(d.Incomplete());
  EXPECT_LT(d.AlignerCalls(), 2000);
  for (int i = 0; i < d.PolygonCount(); ++i) {
    for (const Edge& e : d.Polygon(i).edges) {
      EXPECT_FALSE(e.x1 == -1.0f || e.y1 == -1.0f || e.x2 == -1.0f || e.y2 == -1.0f);
    }
  }
}

TEST(ExactDecomposition, ExamplePairsOnWideRectangles) {
  // 4 / 6 on [0, 10]^2 lost 1.5% of the rectangle to the first design.
  const Case wide{1.0f, 0.5f, 0.0f, 10.0f, 0.0f, 10.0f};
  const int pairs[][2] = {{4, 6}, {3, 4}, {1, 2}, {5, 6}};
  for (const auto& [i, j] : pairs) {
    const CRnaStructure a = Load("example:" + std::to_string(i));
    const CRnaStructure b = Load("example:" + std::to_string(j));
    CDecomposition d;
    Decompose(a, b, wide, d);
    ExpectExactlyWhole(a, b, d, wide, "examples " + std::to_string(i) + " / " + std::to_string(j), 20);
  }
}

}  // namespace
}  // namespace zenphal
