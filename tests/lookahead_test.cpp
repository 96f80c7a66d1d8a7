// Computing ahead on a second thread: the lattice's claims, foreseen points
// taken back, and decompositions whose bytes do not depend on the threads.
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <tuple>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "computation/computation.h"
#include "computation/outputs.h"
#include "decomposition/decomposition.h"
#include "engine/aligner.h"
#include "engine/fill/bound_lattice.h"
#include "formats/example_table.h"
#include "real_pairs.h"
#include "test_support.h"
#include "testing/reference_aligner.h"

namespace zenphal {
namespace {

CRnaStructure Example(int row) {
  const ExampleRow& r = ExampleTable()[static_cast<size_t>(row - 1)];
  return CRnaStructure(r.bases, r.stems);
}

TEST(LatticeClaims, OneThreadComputesANodeTheOthersWaitOrTakeIt) {
  BoundLattice lattice;
  lattice.SetSpacing(1.0, 3);
  const BoundLattice::Node node{4, 4};
  EXPECT_EQ(lattice.TryClaim(node), BoundLattice::Claim::kMine);
  EXPECT_EQ(lattice.TryClaim(node), BoundLattice::Claim::kBusy);
  EXPECT_FALSE(lattice.Open(node));
  // Given up: the next one computes it.
  lattice.Abandon(node);
  EXPECT_TRUE(lattice.Open(node));
  EXPECT_EQ(lattice.TryClaim(node), BoundLattice::Claim::kMine);

  // A waiting thread sees the bounds once stored, and a cancelled wait ends.
  std::atomic<bool> stored{false};
  std::thread waiter([&] {
    while (lattice.TryClaim(node) == BoundLattice::Claim::kBusy) lattice.WaitFor(node, nullptr);
    stored = lattice.Find(node) != nullptr;
  });
  lattice.Store(node, {1.0f, 2.0f});
  waiter.join();
  EXPECT_TRUE(stored);
  EXPECT_EQ(lattice.TryClaim(node), BoundLattice::Claim::kStored);
  EXPECT_EQ(*lattice.Find(node), (std::vector<float>{1.0f, 2.0f}));

  const BoundLattice::Node other{0, 4};
  ASSERT_EQ(lattice.TryClaim(other), BoundLattice::Claim::kMine);
  const CancelFlag cancel{true};
  EXPECT_THROW(lattice.WaitFor(other, &cancel), Cancelled);
}

TEST(LatticeClaims, OpenNodesComeCoarsestFirstAndOnlyWithTheirBoundsThere) {
  BoundLattice lattice;
  lattice.SetSpacing(1.0, 3);  // finest 1/4: a coarsest node every 4 steps
  lattice.SetRegion(0.0, 2.0, 0.0, 2.0);
  // Near (1, 1): only the coarsest nodes can be computed at once; the one
  // at the point first, then the nearest (ties by i, then j).
  std::vector<BoundLattice::Node> open = lattice.OpenNodesNear(1.0f, 1.0f, 1, 0, 2);
  ASSERT_FALSE(open.empty());
  for (const BoundLattice::Node& n : open) EXPECT_EQ(lattice.LevelOf(n), 0) << n.i << "," << n.j;
  EXPECT_EQ(open.front().i, 4);
  EXPECT_EQ(open.front().j, 4);
  // Once the coarsest ones are stored, the next level's become open; the
  // levels asked for bound the answer, and so does the region.
  for (int64_t i = 0; i <= 8; i += 4) {
    for (int64_t j = 0; j <= 8; j += 4) lattice.Store({i, j}, {0.0f});
  }
  open = lattice.OpenNodesNear(1.0f, 1.0f, 2, 0, 2);
  ASSERT_FALSE(open.empty());
  for (const BoundLattice::Node& n : open) EXPECT_EQ(lattice.LevelOf(n), 1) << n.i << "," << n.j;
  EXPECT_TRUE(lattice.OpenNodesNear(1.0f, 1.0f, 2, 0, 0).empty());
  EXPECT_TRUE(lattice.OpenNodesNear(2.0f, 2.0f, 2, 2, 2).empty() ||
              lattice.OpenNodesNear(2.0f, 2.0f, 2, 2, 2).front().i <= 8);
}

// Points taken from the thread computing ahead are those one thread
// computes: foreseen or not, foreseen and then replaced, foreseen twice,
// clamped, and followed by AlignIntervals (which reads the interiors of
// the last Compute).
void ExpectForeseenAsOneThread(const CRnaStructure& a, const CRnaStructure& b, const ScoringModel& model,
                               const std::string& what) {
  CAligner one(a, b, model), two(a, b, model);
  one.SetThreadCount(1);
  two.SetThreadCount(2);
  for (CAligner* aligner : {&one, &two}) aligner->ExpectRegion(0.0f, 2.0f, 0.0f, 2.0f);
  std::mt19937 random(5u);
  std::uniform_real_distribution<float> coordinate(-0.1f, 2.1f);
  std::vector<Point> points;
  for (int i = 0; i < 24; ++i) points.push_back({coordinate(random), coordinate(random)});
  points.push_back(points[3]);
  for (size_t i = 0; i < points.size(); ++i) {
    // Now and then foresee some of the next points (and some never asked
    // for), in another order.
    if (i % 4 == 0) {
      std::vector<Point> next;
      for (size_t k = i + 3; k > i && k < points.size(); --k) next.push_back(points[k]);
      next.push_back({coordinate(random), coordinate(random)});
      two.Foresee(next);
    }
    const auto [x, y] = points[i];
    CAlignment expected, actual;
    one.SetPoint(x, y);
    one.Compute(expected);
    two.SetPoint(x, y);
    two.Compute(actual);
    const std::string where = what + " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    ASSERT_EQ(expected.rows.topRow, actual.rows.topRow) << where;
    ASSERT_EQ(expected.rows.bottomRow, actual.rows.bottomRow) << where;
    EXPECT_EQ(expected.matchCount, actual.matchCount) << where;
    EXPECT_EQ(expected.gapCount, actual.gapCount) << where;
    if (i % 5 == 0) {
      AlignedRows rowsOne, rowsTwo;
      EXPECT_EQ(one.AlignIntervals(0, a.length / 2, 0, b.length / 2, rowsOne),
                two.AlignIntervals(0, a.length / 2, 0, b.length / 2, rowsTwo))
          << where;
      EXPECT_EQ(rowsOne.topRow, rowsTwo.topRow) << where;
    }
  }
  two.Foresee({});
}

TEST(Lookahead, ForeseenPointsAsOneThread) {
  ExpectForeseenAsOneThread(Example(5), Example(6), ScoringModel::WithMatchAndIndel(2.0f, 1.0f),
                            "tRNAs");
  const auto [a, b] = bench::LoadRealPair("vault");
  ExpectForeseenAsOneThread(a, b, ScoringModel{}, "Vault");
  ScoringModel endFree;
  endFree.mode = AlignmentMode::kEndFree;
  ExpectForeseenAsOneThread(a, b, endFree, "Vault, end-free");
  std::mt19937 random(17u);
  for (int n = 0; n < 3; ++n) {
    const CRnaStructure x = testing::RandomStructure(random, 40, 90, 8, "ACGU"),
                        y = testing::RandomStructure(random, 40, 90, 8, "ACGU");
    ExpectForeseenAsOneThread(x, y, ScoringModel{}, "random pair " + std::to_string(n));
  }
}

TEST(Lookahead, DecompositionsAreTheSameWhateverTheThreads) {
  const auto [a, b] = bench::LoadRealPair("trna");
  ScoringModel indelGap;
  indelGap.plane = Plane{ScoreKind::kIndel, ScoreKind::kGap};
  indelGap.fixed.mismatch = 1.0f;
  ScoringModel endFree;
  endFree.mode = AlignmentMode::kEndFree;
  for (const auto& [model, to, what] : {std::tuple{ScoringModel{}, 2.0f, "default"},
                                        std::tuple{ScoringModel{}, 10.0f, "wide"},
                                        std::tuple{indelGap, 4.0f, "indel x gap"},
                                        std::tuple{endFree, 2.0f, "end-free"}}) {
    const std::string one = testing::DecompositionBytes(a, b, model, to, 1);
    EXPECT_EQ(one, testing::DecompositionBytes(a, b, model, to, 2)) << what;
    EXPECT_EQ(one, testing::DecompositionBytes(a, b, model, to, 3)) << what;
  }
}

TEST(Lookahead, OutputsAreTheSameBytesWhateverTheThreads) {
  std::string first;
  for (int threads : {1, 2, 3}) {
    Computation c(testing::TrnaInput());
    Computation::RunOptions options;
    options.alignerThreads = threads;
    c.Run(options);
    const std::string bytes = DecompositionJsonText(c) + AllAlignmentsText(c);
    if (threads == 1) {
      first = bytes;
    } else {
      EXPECT_EQ(first, bytes) << threads << " threads";
    }
  }
}

// A run cancelled while the other thread computes ahead stops, and the
// aligner gives the same decomposition afterwards.
class CancelAfter : public Progress {
 public:
  CancelAfter(CancelFlag& flag, long probes) : flag_(flag), probes_(probes) {}
  void Show() override {}
  void SetPosition(int, int) override {}
  void Probed(long probes, int) override {
    if (probes >= probes_) flag_ = true;
  }
  void End() override {}

 private:
  CancelFlag& flag_;
  long probes_;
};

TEST(Lookahead, CancelledRunLeavesTheAlignerSound) {
  const CRnaStructure a = Example(5), b = Example(6);
  const ScoringModel model = ScoringModel::WithMatchAndIndel(2.0f, 1.0f);
  CAligner aligner(a, b, model);
  aligner.SetThreadCount(2);
  CancelFlag cancel{false};
  aligner.SetCancelFlag(&cancel);
  CDecomposition d;
  d.Init(0.0f, 2.0f, 0.0f, 2.0f);
  d.SetAligner(&aligner);
  d.SetProgressFactory([&] { return std::make_unique<CancelAfter>(cancel, 40); });
  EXPECT_THROW(d.Run(), Cancelled);
  cancel = false;
  d.SetProgressFactory(nullptr);
  d.Run();
  EXPECT_EQ(testing::DecompositionBytes(d), testing::DecompositionBytes(a, b, model, 2.0f, 1));
}

}  // namespace
}  // namespace zenphal
