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
  AlignedRows rows;

  // Same alignment for the decomposition: equal match, mismatch, indel and
  // gap counts (pair counts and rows are not compared).
  bool SameAlignment(const CAlignment& other) const {
    return matchCount == other.matchCount && mismatchCount == other.mismatchCount &&
           indelCount == other.indelCount && gapCount == other.gapCount;
  }
};

}  // namespace zenphal
