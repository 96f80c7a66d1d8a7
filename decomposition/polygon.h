#pragma once
// One polygon of the decomposition: the alignment optimal in it (its counts
// and rows, a CAlignment) and the search's record of its boundary, kept while
// the search explores it from its witness point.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/alignment.h"
#include "engine/plane.h"

namespace zenphal {

class PolygonRecord : public CAlignment {
 public:
  PolygonRecord() = default;
  // The polygon of an alignment not yet explored.
  explicit PolygonRecord(const CAlignment& alignment) : CAlignment(alignment) {}

  std::vector<Edge> edges;         // in the order found; duplicates possible
  std::vector<float> openBounds;   // pairs (lo, hi) of unexplored directions
  Point witness = kNoPoint;        // a point where this alignment is optimal
  float openAngle = kTwoPi;        // total measure of unexplored directions
  std::array<uint8_t, 4> sideFlags{};  // left, top, right, bottom recorded

  void SetWitness(float x, float y) { witness = Point{x, y}; }
  Point Witness() const { return witness; }
  std::array<uint8_t, 4>& SideFlags() { return sideFlags; }

  bool IsComplete() const;
  void AddEdge(float x1, float y1, float x2, float y2) { edges.push_back(Edge{x1, y1, x2, y2}); }
  int EdgeCount() const { return static_cast<int>(edges.size()); }

  // Next direction to explore, or -1.0 when none is left.
  float NextAngle();
  // Removes [a, b] (a <= b, both in [0, 2pi]) from the open directions.
  bool MarkExplored(float a, float b);
  // Cuts the open interval strictly containing d in two; false if none does.
  bool SplitAt(float d);
};

}  // namespace zenphal
