#include "agreement/column_robustness.h"

#include <map>
#include <utility>

#include "engine/errors.h"

namespace zenphal {
namespace {

// For each position, the share of each partner (-1: a gap).
using PartnerShares = std::vector<std::map<int, double>>;

std::vector<ColumnRobustness::Base> MostFrequent(const PartnerShares& shares) {
  std::vector<ColumnRobustness::Base> out(shares.size());
  for (size_t p = 0; p < shares.size(); ++p) {
    // Ascending keys, the gap (-1) first: a tie keeps the earlier one.
    for (const auto& [partner, share] : shares[p]) {
      if (share > out[p].share) out[p] = {partner, share};
    }
  }
  return out;
}

}  // namespace

ColumnRobustness ColumnRobustnessOf(const CRnaStructure& first, const CRnaStructure& second,
                                    const std::vector<SharedAlignment>& alignments) {
  std::map<std::pair<int, int>, double> columns;
  PartnerShares shares1(static_cast<size_t>(first.length)), shares2(static_cast<size_t>(second.length));
  for (const SharedAlignment& a : alignments) {
    const std::string top = a.rows->TopInReadingOrder(), bottom = a.rows->BottomInReadingOrder();
    int p1 = 0, p2 = 0;
    for (size_t c = 0; c < top.size() && c < bottom.size(); ++c) {
      const bool base1 = top[c] != '_', base2 = bottom[c] != '_';
      if ((base1 && p1 >= first.length) || (base2 && p2 >= second.length)) {
        throw InternalError("alignment rows hold more bases than the structures");
      }
      if (base1 && base2) {
        columns[{p1, p2}] += a.share;
        shares1[static_cast<size_t>(p1)][p2] += a.share;
        shares2[static_cast<size_t>(p2)][p1] += a.share;
      } else if (base1) {
        shares1[static_cast<size_t>(p1)][-1] += a.share;
      } else if (base2) {
        shares2[static_cast<size_t>(p2)][-1] += a.share;
      }
      p1 += base1 ? 1 : 0;
      p2 += base2 ? 1 : 0;
    }
  }
  ColumnRobustness out;
  out.columns.reserve(columns.size());
  for (const auto& [at, share] : columns) out.columns.push_back({at.first, at.second, share});
  out.first = MostFrequent(shares1);
  out.second = MostFrequent(shares2);
  // A paired base is aligned only within a pair aligned with a pair: where
  // i (paired with j > i) is aligned with k, k is paired with some l > k and
  // j is aligned with l. So the share of the column (i, k) is that of the
  // pair alignment.
  for (int i = 0; i < first.length; ++i) {
    const int j = first.partner[static_cast<size_t>(i)];
    if (j <= i) continue;
    ColumnRobustness::PairColumn best{i, j, -1, -1, 0.0};
    for (const auto& [k, share] : shares1[static_cast<size_t>(i)]) {
      if (k < 0 || second.partner[static_cast<size_t>(k)] <= k) continue;
      if (share > best.share) best = {i, j, k, second.partner[static_cast<size_t>(k)], share};
    }
    out.pairs.push_back(best);
  }
  return out;
}

}  // namespace zenphal
