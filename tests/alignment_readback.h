#pragma once
// Checks that an alignment written as Stockholm reads back through our own
// Stockholm reader to the computation's two structures and the same rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "computation/computation.h"
#include "formats/stockholm.h"

namespace zenphal {

inline void ExpectStockholmBlockReadsBack(const Computation& c, const AlignedRows& rows, const StockholmAlignment& read) {
  ASSERT_EQ(read.sequences.size(), 2u);
  const CRnaStructure* structures[] = {&c.First(), &c.Second()};
  const std::string expectedRows[] = {rows.TopInReadingOrder(), rows.BottomInReadingOrder()};
  for (size_t k = 0; k < 2; ++k) {
    const StructureRead s = StockholmStructure(read, k);
    EXPECT_EQ(s.bases, structures[k]->sequence);
    PairTable expected(structures[k]->partner.size(), -1);
    for (size_t i = 0; i < expected.size(); ++i) {
      if (structures[k]->IsPaired(static_cast<int>(i))) expected[i] = structures[k]->partner[i];
    }
    EXPECT_EQ(s.pairs.empty() ? PairTable(expected.size(), -1) : s.pairs, expected) << k;
    std::string row = read.sequences[k].row;
    std::replace(row.begin(), row.end(), '-', '_');
    EXPECT_EQ(row, expectedRows[k]);
    EXPECT_TRUE(s.notes.empty()) << s.notes.front();
  }
}

// The Stockholm text read back through our reader: the same bases and
// pairs for both structures, and the same rows.
inline void ExpectReadsBack(const Computation& c, const AlignedRows& rows, const std::string& text) {
  const std::vector<StockholmAlignment> read = ReadStockholm(text);
  ASSERT_EQ(read.size(), 1u);
  ExpectStockholmBlockReadsBack(c, rows, read[0]);
}

}  // namespace zenphal
