// Decompositions of larger real pairs on one, two and three threads: the
// same polygons, alignments and vertices to the bit. Seconds per run.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "decomposition/decomposition.h"
#include "engine/aligner.h"
#include "real_pairs.h"
#include "test_support.h"

namespace zenphal {
namespace {

TEST(LookaheadRealPairs, DecompositionsAreTheSameWhateverTheThreads) {
  ScoringModel endFree;
  endFree.mode = AlignmentMode::kEndFree;
  for (const auto& [file, model, to] : {std::tuple{"plant-srp", ScoringModel{}, 2.0f},
                                        std::tuple{"srp-euk", endFree, 4.0f},
                                        std::tuple{"vault", ScoringModel{}, 10.0f}}) {
    const auto [a, b] = bench::LoadRealPair(file);
    const std::string one = testing::DecompositionBytes(a, b, model, to, 1);
    EXPECT_EQ(one, testing::DecompositionBytes(a, b, model, to, 2)) << file;
    EXPECT_EQ(one, testing::DecompositionBytes(a, b, model, to, 3)) << file;
  }
}

}  // namespace
}  // namespace zenphal
