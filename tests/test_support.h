#pragma once
// Small helpers shared by the core tests.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "computation/input.h"
#include "decomposition/decomposition.h"
#include "engine/aligner.h"
#include "engine/errors.h"
#include "engine/rna_structure.h"
#include "formats/example_table.h"

namespace zenphal::testing {

// Sanitizer and unoptimised builds run the same checks on less input.
#if defined(__SANITIZE_ADDRESS__) || !defined(__OPTIMIZE__)
inline constexpr bool kSlowBuild = true;
#else
inline constexpr bool kSlowBuild = false;
#endif

// Rows 5 and 6, the tRNAs, on the default rectangle.
inline ComputationInput TrnaInput() {
  ComputationInput in;
  in.first.bases = ExampleTable()[4].bases;
  in.first.typedStems = ExampleTable()[4].stems;
  in.second.bases = ExampleTable()[5].bases;
  in.second.typedStems = ExampleTable()[5].stems;
  return in;
}

// A decomposition's probe count, certificate, and polygons in order: each
// one's alignment and edges, the coordinates by their bits.
inline std::string DecompositionBytes(const CDecomposition& d) {
  std::string out = std::to_string(d.AlignerCalls());
  out += d.Certified() ? " certified\n" : "\n";
  for (int i = 0; i < d.PolygonCount(); ++i) {
    const PolygonRecord& p = d.Polygon(i);
    out += p.rows.topRow;
    out += '\n';
    out += p.rows.bottomRow;
    out += '\n';
    for (const Edge& e : p.edges) {
      for (const float v : {e.x1, e.y1, e.x2, e.y2}) {
        out += std::to_string(std::bit_cast<uint32_t>(v));
        out += ' ';
      }
      out += ';';
    }
    out += '\n';
  }
  return out;
}

// The bytes of the decomposition of [0, to]^2 on that many threads.
inline std::string DecompositionBytes(const CRnaStructure& a, const CRnaStructure& b, const ScoringModel& model,
                                      float to, int threads) {
  CAligner aligner(a, b, model);
  aligner.SetThreadCount(threads);
  CDecomposition d;
  d.Init(0.0f, to, 0.0f, to);
  d.SetAligner(&aligner);
  d.Run();
  return DecompositionBytes(d);
}

// Aligns two structures at (x, y) and returns the record.
inline CAlignment AlignAt(const CRnaStructure& a, const CRnaStructure& b, float match, float indel, float x,
                          float y, double* score = nullptr) {
  CAligner aligner(a, b, ScoringModel::WithMatchAndIndel(match, indel));
  aligner.SetPoint(x, y);
  CAlignment record;
  aligner.Compute(record);
  if (score) *score = aligner.ScoreOf(record);
  return record;
}

// A random structure of minLength to maxLength bases drawn from alphabet,
// with up to maxStems stems (nested or crossing, drawn again while they
// overlap).
inline CRnaStructure RandomStructure(std::mt19937& random, int minLength, int maxLength, int maxStems,
                                     std::string_view alphabet) {
  const auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  const int length = uniform(minLength, maxLength);
  std::string bases;
  for (int i = 0; i < length; ++i) bases.push_back(alphabet[static_cast<size_t>(uniform(0, static_cast<int>(alphabet.size()) - 1))]);
  for (;;) {
    std::string stems;
    const int count = length < 2 ? 0 : uniform(0, maxStems);
    for (int s = 0; s < count; ++s) {
      const int left = uniform(0, length - 2);
      const int right = uniform(left + 1, length - 1);
      const int pairs = uniform(1, std::max(1, (right - left + 1) / 2));
      stems += std::to_string(left) + " " + std::to_string(right) + " " + std::to_string(pairs) + " ";
    }
    try {
      return CRnaStructure(bases, stems);
    } catch (const InputError&) {
      // Overlapping stems: draw again.
    }
  }
}

// The structure with random bases before and after it (its pairs moved
// along): a fragment's whole molecule, for the end-free mode.
inline CRnaStructure WithRandomEnds(std::mt19937& random, const CRnaStructure& s, int leader, int trailer) {
  std::string bases;
  for (int i = 0; i < leader + trailer; ++i) bases.push_back("ACGU"[std::uniform_int_distribution<int>(0, 3)(random)]);
  bases.insert(static_cast<size_t>(leader), s.sequence);
  std::string stems;
  for (int i = 0; i < s.length; ++i) {
    if (s.partner[i] > i) stems += std::to_string(i + leader) + " " + std::to_string(s.partner[i] + leader) + " 1 ";
  }
  return CRnaStructure(bases, stems);
}

inline std::string Top(const CAlignment& r) { return r.rows.TopInReadingOrder(); }
inline std::string Bottom(const CAlignment& r) { return r.rows.BottomInReadingOrder(); }

}  // namespace zenphal::testing
