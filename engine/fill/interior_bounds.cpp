/*
 * Measures each pair's interior once, at construction, for both structures. Bound then fills the
 * whole table of pairs of pairs at a point from those lengths alone. Each entry is the length
 * bound plus the rounding margin, rounded up to a float. Usable decides whether these bounds may
 * be used at a point at all.
 */
#include "engine/fill/interior_bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/fill/fast_aligner.h"

namespace zenphal {

namespace {

std::vector<int> InteriorLengths(const CRnaStructure& s) {
  std::vector<int> lengths(static_cast<size_t>(s.pairCount), 0);
  for (int i = 0; i < s.length; ++i) {
    // Each pair is seen at its right end, where the partner lies below i, and is stored by its
    // pair number. Its interior is the bases strictly between the two ends: a pair 3..10 gets 10 -
    // 3 - 1 = 6.
    if (s.partner[i] < i) lengths[static_cast<size_t>(s.pairIndex[i])] = i - s.partner[i] - 1;
  }
  return lengths;
}

}  // namespace

InteriorBounds::InteriorBounds(const CRnaStructure& first, const CRnaStructure& second)
    : length1_(InteriorLengths(first)), length2_(InteriorLengths(second)) {}

bool InteriorBounds::Usable(const PointScores& s) {
  constexpr double kLargest = 1e6;
  for (const float v : {s.match, s.indel, s.mismatch, s.gap}) {
    if (!std::isfinite(v) || std::fabs(v) > kLargest) return false;
  }
  return true;
}

void InteriorBounds::Bound(const PointScores& s, float* bounds) const {
  const size_t pairs2 = length2_.size();
  for (size_t p = 0; p < length1_.size(); ++p) {
    for (size_t q = 0; q < pairs2; ++q) {
      const int l1 = length1_[p], l2 = length2_[q];
      // Row-major by the first structure's pair, so the entry of pairs (p, q) is p × pairs2 + q,
      // the order that Lengths(entry) inverts.
      bounds[p * pairs2 + q] = RoundUp(LengthBound(s, l1, l2) + Margin(s, l1, l2));
    }
  }
}

}  // namespace zenphal
