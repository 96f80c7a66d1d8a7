#pragma once
// Which columns of the optimal alignments hold whatever the scores: for each
// base of the first structure and each base of the second, the share of the
// score rectangle whose optimal alignment aligns the two; for each base, its
// most frequent partner (or a gap) and that share; for each base pair of the
// first structure, the base pair of the second it is most often aligned
// with as a pair, and that share. The answer to "which parts of my
// alignment can I trust whatever the scores".
//
// Cost: linear in the alignments' columns, plus sorting the columns found.
#include <vector>

#include "engine/alignment.h"
#include "engine/rna_structure.h"

namespace zenphal {

// One region's alignment and the share of the rectangle where it is
// optimal (the shares adding up to 1).
struct SharedAlignment {
  const AlignedRows* rows = nullptr;
  double share = 0.0;
};

struct ColumnRobustness {
  // Base `first` of the first structure (from 0) over base `second` of the
  // second, aligned on `share` of the rectangle.
  struct Column {
    int first = 0, second = 0;
    double share = 0.0;
  };
  // Every pair of bases aligned somewhere, ascending by (first, second).
  std::vector<Column> columns;

  // A base's most frequent partner in the other structure (from 0), or -1
  // when it stands in a gap column most often; the share of the rectangle
  // where it is so. Ties go to the gap, then to the lower position.
  struct Base {
    int partner = -1;
    double share = 0.0;
  };
  std::vector<Base> first, second;  // by position

  // A base pair (i, j), i < j, of the first structure, the base pair (k, l)
  // of the second it is most often aligned with (i with k and j with l),
  // and the share of the rectangle where it is; k = l = -1 and share 0
  // when it never is.
  struct PairColumn {
    int i = 0, j = 0, k = -1, l = -1;
    double share = 0.0;
  };
  std::vector<PairColumn> pairs;  // ascending by i
};

// Throws InternalError when a row holds more bases than its structure.
ColumnRobustness ColumnRobustnessOf(const CRnaStructure& first, const CRnaStructure& second,
                                    const std::vector<SharedAlignment>& alignments);

}  // namespace zenphal
