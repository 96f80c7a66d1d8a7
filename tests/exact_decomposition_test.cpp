// The decomposition judged exactly (exact_check.h) on hand-checked cases,
// random pairs, real family pairs and large scales.
#include "exact_check.h"

namespace zenphal {
namespace {

// The exact cell by hand: two alignments whose equal-score line y = 2x - 6
// cuts [0, 10]^2.
TEST(ExactCell, TwoAlignmentsSplitTheRectangleByHand) {
  CAlignment a, b;
  a.matchCount = 10, a.mismatchCount = 2;
  b.matchCount = 8, b.indelCount = 2, b.gapCount = 1;
  const ExactScoring s(ScoringModel::WithMatchAndIndel(2.0f, 1.0f));
  const ParameterRectangle r{0.0f, 0.0f, 10.0f, 10.0f};
  const std::vector<const CAlignment*> both{&a, &b};
  // A is better above the line: the quadrilateral (0,0), (3,0), (8,10), (0,10).
  const ExactPolygon cellA = ExactCell(a, both, s, r);
  EXPECT_EQ(Area(cellA), mpq_class(55));
  EXPECT_EQ(Area(ExactCell(b, both, s, r)), mpq_class(45));
  EXPECT_EQ(Centroid(RectanglePolygon(r)), (ExactPoint{5, 5}));
  // Parallel alignments: the worse one owns nothing, equal ones share.
  CAlignment worse = a;
  worse.matchCount = 9;
  EXPECT_TRUE(ExactCell(worse, std::vector<const CAlignment*>{&a}, s, r).empty());
  EXPECT_EQ(Area(ExactCell(a, std::vector<const CAlignment*>{&a}, s, r)), mpq_class(100));
}

// A Vault pair whose search as first designed listed 9 polygons: the
// alignment optimal at (0.9, 1.6) (M36 X17 I58 G4, region (2,2), (0,2),
// (0,0.5), (1,1)) had its witness on the corner (2, 2) and was dropped.
TEST(ExactDecomposition, VaultPairKeepsTheRegionAtTheCorner) {
  const CRnaStructure a = Load(kTestsuite + "/Vault.sto#DQ986918.1/68217-68269");
  const CRnaStructure b = Load(kTestsuite + "/Vault.sto#AAIY01523309.1/3001-2891");
  CDecomposition d;
  Decompose(a, b, Case{}, d);
  EXPECT_EQ(d.PolygonCount(), 10);
  EXPECT_EQ(d.RecoveredCount(), 1);
  EXPECT_TRUE(ListsCounts(d, 36, 17, 58, 4));
  // Recovered polygons follow those found the first way.
  const CAlignment& last = d.Polygon(d.PolygonCount() - 1);
  EXPECT_EQ(last.mismatchCount, 17);
  ExpectExactlyWhole(a, b, d, Case{}, "Vault pair");
}

// Every score times 100 on a rectangle 100 times larger: the same alignments.
TEST(ExactDecomposition, ScaleGivesTheSameAlignments) {
  const CRnaStructure a = Load("example:5");
  const CRnaStructure b = Load("example:6");
  const Case small{1.0f, 0.5f, 0.0f, 3.0f, 0.0f, 3.0f};
  const Case large{100.0f, 50.0f, 0.0f, 300.0f, 0.0f, 300.0f};
  CDecomposition d1, d100;
  Decompose(a, b, small, d1);
  Decompose(a, b, large, d100);
  EXPECT_FALSE(d100.Incomplete());
  ASSERT_EQ(d1.PolygonCount(), d100.PolygonCount());
  for (int i = 0; i < d1.PolygonCount(); ++i) {
    const CAlignment& p = d1.Polygon(i);
    EXPECT_TRUE(ListsCounts(d100, p.matchCount, p.mismatchCount, p.indelCount, p.gapCount)) << "polygon " << i + 1;
  }
  ExpectExactlyWhole(a, b, d100, large, "x100");
}

// A witness just below the rectangle, where the aligner answers for the
// clamped point: two crossings alternated until the loop bound (10,640
// probes, incomplete). A ray that makes no progress towards its origin ends.
TEST(ExactDecomposition, AlternatingCrossingsEndTheRay) {
  const CRnaStructure a = Load("example:5");
  const CRnaStructure b = Load("example:6");
  const Case c{2.0f, 0.5f, 0.0f, 5.0f, 0.0f, 5.0f};
  CDecomposition d;
  Decompose(a, b, c, d);
  EXPECT_LT(d.AlignerCalls(), 2000);
  EXPECT_EQ(d.PolygonCount(), 42);
  ExpectExactlyWhole(a, b, d, c, "examples 5 / 6, match 2, [0,5]^2", 20);
}

// Scores so large that single precision rounds them by more than the
// search resolves: nothing can be certified, and the run says so.
TEST(ExactDecomposition, ScoresBeyondSinglePrecisionAreNotCertified) {
  const CRnaStructure a = Load("example:2");
  const CRnaStructure b = Load("example:1");
  for (float match : {1000.0f, 1000000.0f}) {
    CDecomposition d;
    Decompose(a, b, Case{match, 0.5f}, d);
    EXPECT_FALSE(d.Certified()) << match;
    EXPECT_TRUE(d.Incomplete()) << match;
    EXPECT_NE(d.IncompleteReason().find("beyond single precision"), std::string::npos);
  }
  // A hundred times the scores on a rectangle a hundred times larger is
  // resolved as well as the original.
  CDecomposition scaled;
  Decompose(a, b, Case{100.0f, 50.0f, 0.0f, 200.0f, 0.0f, 200.0f}, scaled);
  EXPECT_TRUE(scaled.Certified());
}

TEST(ExactDecomposition, RandomPairs) {
  std::mt19937 random(20261213u);
  const auto randomStructure = [&]() { return testing::RandomStructure(random, 4, testing::kSlowBuild ? 18 : 30, 3, "ACGU"); };
  const Case cases[] = {Case{}, Case{2.0f, 1.0f, 0.0f, 5.0f, 0.0f, 3.0f}, Case{1.0f, 0.25f, 0.5f, 1.5f, 1.0f, 3.0f},
                        Case{100.0f, 50.0f, 0.0f, 200.0f, 0.0f, 200.0f}};
  const int rounds = testing::kSlowBuild ? 12 : 40;
  for (int round = 0; round < rounds; ++round) {
    const CRnaStructure a = randomStructure();
    const CRnaStructure b = randomStructure();
    const Case& c = cases[round % 4];
    CDecomposition d;
    Decompose(a, b, c, d);
    ExpectExactlyWhole(a, b, d, c, "random round " + std::to_string(round), 10);
  }
}

// The hairpin GGGAAACCC against itself with the leader UU and the trailer UU
// (examples/hairpin.dbn, hairpin-ends.dbn): the stem pins the alignment, so
// globally the leader and the trailer are two gaps of two columns, end-free
// they are end columns. One region each, judged exactly.
TEST(ExactDecomposition, EndFreeHairpinWithLeaderAndTrailer) {
  const CRnaStructure hairpin("GGGAAACCC", "0 8 3");
  const CRnaStructure withEnds("UUGGGAAACCCUU", "2 10 3");
  Case global;
  Case endFree;
  endFree.mode = AlignmentMode::kEndFree;
  for (const Case& c : {global, endFree}) {
    CDecomposition d;
    Decompose(hairpin, withEnds, c, d);
    ASSERT_EQ(d.PolygonCount(), 1);
    const CAlignment& r = d.Polygon(0);
    EXPECT_EQ(r.rows.TopInReadingOrder(), "__GGGAAACCC__");
    EXPECT_EQ(r.rows.BottomInReadingOrder(), "UUGGGAAACCCUU");
    EXPECT_EQ(r.matchCount, 9);
    EXPECT_EQ(r.pairMatchCount, 3);
    EXPECT_EQ(r.mismatchCount, 0);
    const bool free = c.mode == AlignmentMode::kEndFree;
    EXPECT_EQ(r.indelCount, free ? 0 : 4);
    EXPECT_EQ(r.gapCount, free ? 0 : 2);
    EXPECT_EQ(r.ends, free ? (EndColumns{0, 2, 0, 2}) : EndColumns{});
    ExpectExactlyWhole(hairpin, withEnds, d, c, free ? "end-free" : "global", 20);
  }
}

// End-free mode: random pairs, some a structure against itself with a leader
// and a trailer, and a tRNA against another with 20 random bases at each end.
TEST(ExactDecomposition, EndFreePairs) {
  std::mt19937 random(27u);
  const auto randomStructure = [&]() { return testing::RandomStructure(random, 4, testing::kSlowBuild ? 18 : 30, 3, "ACGU"); };
  const auto withEnds = [&](const CRnaStructure& s, int leader, int trailer) {
    return testing::WithRandomEnds(random, s, leader, trailer);
  };
  Case endFree;
  endFree.mode = AlignmentMode::kEndFree;
  Case wide = endFree;
  wide.match = 2.0f;
  wide.mismatchTo = 5.0f;
  wide.gapTo = 3.0f;
  const int rounds = testing::kSlowBuild ? 8 : 24;
  for (int round = 0; round < rounds; ++round) {
    const CRnaStructure a = randomStructure();
    const CRnaStructure b = round % 2 == 0 ? withEnds(a, round % 5, 2 + round % 3) : randomStructure();
    const Case& c = round % 3 == 0 ? wide : endFree;
    CDecomposition d;
    Decompose(a, b, c, d);
    ExpectExactlyWhole(a, b, d, c, "end-free round " + std::to_string(round), 10);
  }
  const CRnaStructure a = Load(kTestsuite + "/trna-2.sto#1");
  const CRnaStructure b = withEnds(Load(kTestsuite + "/trna-2.sto#4"), 20, 20);
  CDecomposition d;
  Decompose(a, b, endFree, d);
  ExpectExactlyWhole(a, b, d, endFree, "trna-2.sto#1 / #4 with ends", 20);
}

// Real pairs of three families, each checked at every vertex by the
// straightforward aligner.
TEST(ExactDecomposition, RealPairsOfThreeFamilies) {
  const std::string pairs[][2] = {
      {"trna-2.sto#1", "trna-2.sto#4"},
      {"Vault.sto#DQ986918.1/68217-68269", "Vault.sto#AAIY01523309.1/3001-2891"},
      {"Vault.sto#1", "Vault.sto#7"},
      {"snR75.sto#1", "snR75.sto#2"},
  };
  for (const auto& [first, second] : pairs) {
    const CRnaStructure a = Load(kTestsuite + "/" + first);
    const CRnaStructure b = Load(kTestsuite + "/" + second);
    CDecomposition d;
    Decompose(a, b, Case{}, d);
    ExpectExactlyWhole(a, b, d, Case{}, first + " / " + second, 20);
  }
}

}  // namespace
}  // namespace zenphal
