#pragma once
// Upper bounds on the interior scores of the pairs of pairs at a point, so
// that the fill can stand them in for interiors it has not computed.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/rna_structure.h"
#include "engine/scoring_model.h"

namespace zenphal {

// An interior score V(x, y) is the best of the alignments' scores, each a
// linear function of (x, y) with non-positive slopes: V is convex and
// non-increasing in x and in y. So an upper bound at a point follows from
// the interior's lengths alone, from scores known at points below and to
// the left of it, and from scores known at the corners of a triangle around
// it.
//
// The fill rounds each stored value to 32 bits, so the value it computes
// differs from the real-valued optimum by at most (about) one rounding per
// column, each at most 2^-24 of the largest score magnitude along the way.
// Every bound here covers that twice (once for a known score, once for the
// bounded one), then rounds up to 32 bits: no bound is ever below the value
// the fill would compute.
class InteriorBounds {
 public:
  InteriorBounds(const CRnaStructure& first, const CRnaStructure& second);

  // Whether the bounds hold for these scores: finite, and small enough that
  // the rounding margins stay meaningful.
  static bool Usable(const PointScores& scores);

  // bounds[entry] for every pair-of-pairs entry (first pair x second
  // pairCount + second pair). Cost: O(entries).
  void Bound(const PointScores& scores, float* bounds) const;

  // The rounding margin of an interior of lengths l1 and l2 at the point.
  static double Margin(const PointScores& scores, int l1, int l2) {
    // At most one rounding per column and one for the border, each below
    // 2^-24 of a magnitude of at most (columns) x (largest change per
    // column) plus y; doubled for safety, doubled again for the two values
    // involved.
    const double perColumn = std::max({std::fabs(static_cast<double>(scores.match)),
                                       static_cast<double>(scores.mismatch),
                                       std::fabs(static_cast<double>(scores.indel)) + scores.gap}) +
                             scores.gap;
    const double columns = static_cast<double>(l1) + l2 + 2.0;
    return 4.0 * (columns * (columns * perColumn + scores.gap + 1.0) * 0x1p-24);
  }
  // v as the least float at or above it: a bound stays a bound in 32 bits.
  // (Inline, and without a library call: bounds are rounded for every
  // entry at every point.)
  static float RoundUp(double v) {
    float f = static_cast<float>(v);
    if (static_cast<double>(f) < v) {
      // The next float up: away from zero for a positive value (or +0),
      // towards it for a negative one.
      const uint32_t bits = std::bit_cast<uint32_t>(f);
      f = std::bit_cast<float>(f >= 0.0f ? bits + 1u : bits - 1u);
    }
    return f;
  }

  // Upper bound from the lengths alone: every aligned column scores at most
  // max(match, -x), the rest are gap columns in at least one gap per
  // structure with bases left over.
  // (Inline: it is taken for every entry at every point.)
  static double LengthBound(const PointScores& s, int l1, int l2) {
    const double best = std::max(static_cast<double>(s.match), -static_cast<double>(s.mismatch));
    const double indel = s.indel;
    const double y = s.gap;
    const int shorter = std::min(l1, l2);
    // k aligned columns: k best - (l1 + l2 - 2k) indel - y (gaps). Linear in
    // k apart from the gaps, which are fewest at k = 0 or k = shorter.
    const double none = -(static_cast<double>(l1) + l2) * indel - y * ((l1 > 0 ? 1 : 0) + (l2 > 0 ? 1 : 0));
    const double most =
        shorter * best - (static_cast<double>(l1) + l2 - 2.0 * shorter) * indel - (l1 != l2 ? y : 0.0);
    return std::max(none, most);
  }

  // The interiors' lengths by pair number, of each structure (entries in
  // that order: first pair x second pairs + second pair).
  const std::vector<int>& Lengths1() const { return length1_; }
  const std::vector<int>& Lengths2() const { return length2_; }
  // The two interiors' lengths of an entry.
  std::pair<int, int> Lengths(size_t entry) const {
    return {length1_[entry / length2_.size()], length2_[entry % length2_.size()]};
  }

 private:
  std::vector<int> length1_;  // interior length by pair number
  std::vector<int> length2_;
};

}  // namespace zenphal
