#include "plane_soundness_test.h"

#include "test_support.h"

namespace zenphal {
namespace {

inline CRnaStructure Loaded(const std::string& operand) { return CRnaStructure(LoadStructureSource(operand)); }

// By hand, on indel x gap (match 1, mismatch 1 fixed) over [0, 2] x [0, 4]:
// AC against CA is either two mismatches (score -2) or one match beside two
// one-base gaps (1 - 2 indel - 2 gap; two alignments, equal counts). They
// tie on indel + gap = 1.5: the triangle below it (area 1.125) belongs to
// the match, the rest (6.875) to the mismatches.
TEST(PlaneSoundness, IndelGapByHand) {
  ScoringModel m;
  m.plane = Plane{ScoreKind::kIndel, ScoreKind::kGap};
  m.fixed = PointScores{.match = 1.0f, .indel = 0.0f, .mismatch = 1.0f, .gap = 0.0f};
  m.x = ScoreRange{0.0f, 2.0f};
  m.y = ScoreRange{0.0f, 4.0f};
  const CRnaStructure a("AC", ""), b("CA", "");
  CAligner aligner(a, b, m);
  CDecomposition d;
  d.Init(0.0f, 2.0f, 0.0f, 4.0f);
  d.SetAligner(&aligner);
  d.Run();
  d.SetAligner(nullptr);
  ASSERT_EQ(d.PolygonCount(), 2);
  const std::vector<Region> regions = RegionsOf(d);
  for (int i = 0; i < 2; ++i) {
    const CAlignment& p = d.Polygon(i);
    if (p.mismatchCount == 2) {
      EXPECT_EQ(p.matchCount + p.indelCount + p.gapCount, 0);
      EXPECT_NEAR(regions[static_cast<size_t>(i)].area, 6.875, 1e-4);
    } else {
      EXPECT_EQ(p.matchCount, 1);
      EXPECT_EQ(p.indelCount, 2);
      EXPECT_EQ(p.gapCount, 2);
      EXPECT_NEAR(regions[static_cast<size_t>(i)].area, 1.125, 1e-4);
    }
  }
  ExpectPlaneSound(a, b, m, "AC / CA");
}

TEST(PlaneSoundness, RandomPairsOnEveryPlane) {
  std::mt19937 random(2323u);
  for (int pair = 0; pair < 6; ++pair) {
    const CRnaStructure a = testing::RandomStructure(random, 8, 24, 3, "ACGU");
    const CRnaStructure b = testing::RandomStructure(random, 8, 24, 3, "ACGU");
    for (const Plane& plane : kSixPlanes) ExpectPlaneSound(a, b, ModelOn(plane), "random pair " + std::to_string(pair));
  }
}

TEST(PlaneSoundness, RealPairOnEveryPlane) {
  const CRnaStructure a = Loaded(std::string(ZENPHAL_INFERNAL_DIR) + "/trna-2.sto#1");
  const CRnaStructure b = Loaded(std::string(ZENPHAL_INFERNAL_DIR) + "/trna-2.sto#4");
  for (const Plane& plane : kSixPlanes) ExpectPlaneSound(a, b, ModelOn(plane), "trna-2 #1 / #4");
}

ScoringModel EndFreeOn(const Plane& plane) {
  ScoringModel m = ModelOn(plane);
  m.mode = AlignmentMode::kEndFree;
  return m;
}

// End-free mode on every plane: random pairs, half of them a structure
// against itself with a leader and a trailer, and a tRNA against another
// with 20 random bases at each end.
TEST(PlaneSoundness, EndFreeOnEveryPlane) {
  std::mt19937 random(2727u);
  for (int pair = 0; pair < 6; ++pair) {
    const CRnaStructure a = testing::RandomStructure(random, 8, 24, 3, "ACGU");
    const CRnaStructure b = pair % 2 == 0 ? testing::WithRandomEnds(random, a, 1 + pair, 4 - pair / 2)
                                          : testing::RandomStructure(random, 8, 24, 3, "ACGU");
    for (const Plane& plane : kSixPlanes) {
      ExpectPlaneSound(a, b, EndFreeOn(plane), "end-free random pair " + std::to_string(pair));
    }
  }
  const CRnaStructure a = Loaded(std::string(ZENPHAL_INFERNAL_DIR) + "/trna-2.sto#1");
  const CRnaStructure b = testing::WithRandomEnds(random, Loaded(std::string(ZENPHAL_INFERNAL_DIR) + "/trna-2.sto#4"), 20, 20);
  for (const Plane& plane : kSixPlanes) ExpectPlaneSound(a, b, EndFreeOn(plane), "end-free trna-2 #1 / #4 with ends", 30);
}

}  // namespace
}  // namespace zenphal
