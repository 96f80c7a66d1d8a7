// Decompositions of larger real pairs on one, two and three threads: the
// same polygons, alignments and vertices to the bit. Seconds per run.
#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "decomposition/decomposition.h"
#include "engine/aligner.h"
#include "real_pairs.h"

namespace zenphal {
namespace {

std::string DecompositionBytes(const CRnaStructure& a, const CRnaStructure& b, const ScoringModel& model, float to,
                               int threads) {
  CAligner aligner(a, b, model);
  aligner.SetThreadCount(threads);
  CDecomposition d;
  d.Init(0.0f, to, 0.0f, to);
  d.SetAligner(&aligner);
  d.Run();
  std::string out = std::to_string(d.AlignerCalls()) + (d.Certified() ? " certified\n" : "\n");
  const auto bits = [](float v) { return std::to_string(std::bit_cast<uint32_t>(v)); };
  for (int i = 0; i < d.PolygonCount(); ++i) {
    const PolygonRecord& p = d.Polygon(i);
    out += p.rows.topRow + "\n" + p.rows.bottomRow + "\n";
    for (const Edge& e : p.edges) out += bits(e.x1) + " " + bits(e.y1) + " " + bits(e.x2) + " " + bits(e.y2) + ";";
    out += "\n";
  }
  return out;
}

TEST(LookaheadRealPairs, DecompositionsAreTheSameWhateverTheThreads) {
  ScoringModel endFree;
  endFree.mode = AlignmentMode::kEndFree;
  for (const auto& [file, model, to] : {std::tuple{"plant-srp", ScoringModel{}, 2.0f},
                                        std::tuple{"srp-euk", endFree, 4.0f},
                                        std::tuple{"vault", ScoringModel{}, 10.0f}}) {
    const auto [a, b] = bench::LoadRealPair(file);
    const std::string one = DecompositionBytes(a, b, model, to, 1);
    EXPECT_EQ(one, DecompositionBytes(a, b, model, to, 2)) << file;
    EXPECT_EQ(one, DecompositionBytes(a, b, model, to, 3)) << file;
  }
}

}  // namespace
}  // namespace zenphal
