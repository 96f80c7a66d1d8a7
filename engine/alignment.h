#pragma once
// The record of one alignment: its feature counts and its rows. The
// decomposition's polygons extend it with their boundary (decomposition/polygon.h).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/plane.h"

namespace zenphal {

// Two aligned rows, stored last column first; '_' is the gap character.
struct AlignedRows {
  std::string topRow;
  std::string bottomRow;
  int16_t columnCount = 0;

  // The rows in reading order (first column first).
  std::string TopInReadingOrder() const { return {topRow.rbegin(), topRow.rend()}; }
  std::string BottomInReadingOrder() const { return {bottomRow.rbegin(), bottomRow.rend()}; }
};

// The line y = slope * x + intercept, or x = xValue when vertical.
struct ScoreLine {
  float slope = 0.0f;
  float intercept = 0.0f;
  bool vertical = false;
  float xValue = 0.0f;
};

// An end-free alignment's end columns: the gap columns before the first and
// after the last column that holds a base of each structure, by the row that
// holds their base (top: the first structure). They cost nothing and are in
// none of the counts. All 0 in a global alignment. An alignment without a
// column holding a base of each has only leading end columns.
struct EndColumns {
  int16_t leadingTop = 0;
  int16_t leadingBottom = 0;
  int16_t trailingTop = 0;
  int16_t trailingBottom = 0;

  int Total() const { return leadingTop + leadingBottom + trailingTop + trailingBottom; }
  bool operator==(const EndColumns&) const = default;
};

class CAlignment {
 public:
  // Feature counts. Aligned pairs of pairs add their two columns to
  // matchCount or mismatchCount; unaligned pairs add two to indelCount.
  int16_t matchCount = 0;
  int16_t mismatchCount = 0;
  int16_t indelCount = 0;
  int16_t gapCount = 0;
  int16_t pairMatchCount = 0;
  int16_t pairMismatchCount = 0;
  int16_t pairIndelCount = 0;
  EndColumns ends;
  AlignedRows rows;

  // Same alignment for the decomposition: equal match, mismatch, indel and
  // gap counts (pair counts and rows are not compared).
  bool SameAlignment(const CAlignment& other) const {
    return matchCount == other.matchCount && mismatchCount == other.mismatchCount &&
           indelCount == other.indelCount && gapCount == other.gapCount;
  }
};

}  // namespace zenphal
