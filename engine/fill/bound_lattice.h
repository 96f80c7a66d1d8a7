#pragma once
// Interior scores known at the nodes of a lattice of the parameter plane,
// kept to bound the interior scores at other points.
#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/errors.h"
#include "engine/fill/interior_bounds.h"
#include "engine/scoring_model.h"

namespace zenphal {

// Nodes at (i h, j h) of the lattice's coordinates (u, v) for levels of spacing h = (the coarsest spacing) / 2^level,
// level 0 to Levels() - 1. Each
// node holds, for every pair-of-pairs entry, an upper bound on its interior
// score there (the exact score for the interiors computed at the node).
// Within a level, a point lies in the triangle of the three nodes
// (i, j), (i + 1, j), (i, j + 1) or (i + 1, j + 1), (i, j + 1), (i + 1, j):
// by convexity the interior score is at most the interpolation of the
// corners' scores, and by monotony at most the score at (i, j).
//
// On any plane, an interior score is the best of linear functions of the
// four scores: convex in the plane's two. It falls as a penalty (mismatch,
// indel, gap) grows and rises with match. The lattice's coordinates are
// the plane's, negated for match (u = -match): the score is convex and
// non-increasing in u and v on every plane, and the bounds above hold as
// they are.
//
// Shared by the aligners of one CAligner (its calling thread's and the one
// computing ahead): a node is computed by the thread that claims it first
// (TryClaim), the others wait for it; stored bounds never change or move until
// the lattice is reset (SetPlane, SetSpacing, Anchor with other scores),
// which only the owner does while no other thread uses the lattice.
class BoundLattice {
 public:
  // The finest spacing a lattice needs, in score units: below it, the bounds
  // at a point are close enough that a Compute fills little more than the
  // interiors on its optimal path (finer levels would only add nodes).
  static constexpr double kFinestSpacing = 1.0 / 3.0;
  static constexpr int kMaxLevels = 12;
  // The nodes of a square region of side 2 x coarsest, at most, take no more
  // memory than this, unless three levels take more.
  static constexpr double kMaxBytes = 256.0 * 1024 * 1024;
  // The levels from a coarsest spacing down to kFinestSpacing or finer (at
  // least one, at most kMaxLevels): 3 for a spacing of 1, 5 for 5; fewer
  // (but not fewer than 3) where the nodes of `entries` bounds each would
  // take more than kMaxBytes.
  static int LevelsFor(double coarsest, size_t entries);

  struct Node {
    int64_t i, j;  // on the finest lattice
  };
  // A node's lattice coordinates.
  float X(const Node& node) const { return static_cast<float>(static_cast<double>(node.i) * Finest()); }
  float Y(const Node& node) const { return static_cast<float>(static_cast<double>(node.j) * Finest()); }

  // The plane the nodes lie in (mismatch x gap until set). Setting another
  // drops the nodes.
  void SetPlane(const Plane& plane);
  const Plane& PlaneOf() const { return plane_; }
  // A point's lattice coordinates (exact: a sign change at most).
  float U(const PointScores& scores) const { return Signed(plane_.x, scores.Of(plane_.x)); }
  float V(const PointScores& scores) const { return Signed(plane_.y, scores.Of(plane_.y)); }
  // Takes the two scores off the plane from `scores`: the nodes computed
  // with others are dropped (their interior scores are another function).
  void Anchor(const PointScores& scores);
  // The four scores at a node: the anchor's, with the plane's two set.
  PointScores PointAt(const Node& node) const;

  // The coarsest spacing and the levels (1 and 3 until set). Setting others
  // drops the nodes.
  double Finest() const { return coarsest_ / static_cast<double>(int64_t{1} << (levels_ - 1)); }
  int Levels() const { return levels_; }
  void SetSpacing(double coarsest, int levels);

  // The region the nodes serve, in lattice coordinates (unset: none), and
  // its open nodes within `radius` finest steps of the point (u, v) and
  // those their bounds come from, of the levels `coarsestLevel` to
  // `finestLevel`, whose own bounds are there (computing them waits for no
  // other node): coarsest first, then nearest first.
  void SetRegion(double uFrom, double uTo, double vFrom, double vTo);
  std::vector<Node> OpenNodesNear(float u, float v, int radius, int coarsestLevel, int finestLevel) const;

  // Whether the scores off the plane are those of the anchor (Anchor would
  // keep the nodes).
  bool Anchored(const PointScores& scores) const;

  // The corners of the triangle of the level that holds the point.
  void Triangle(float x, float y, int level, Node corners[3]) const;
  // The same square cut along its other diagonal: the triangle that holds
  // the point (convexity bounds the scores through any triangle around it).
  void OtherTriangle(float x, float y, int level, Node corners[3]) const;
  // The level whose lattice first has the node (0 for the coarsest).
  int LevelOf(const Node& node) const;

  // The node's bounds, or null until they are stored.
  const std::vector<float>* Find(const Node& node) const;
  // Whether the node is stored, or now claimed by the caller (who then
  // Stores or Abandons it), or being computed by another thread.
  enum class Claim { kStored, kMine, kBusy };
  Claim TryClaim(const Node& node);
  // Waits a little for a node another thread computes. Throws Cancelled
  // when `cancel` is set.
  void WaitFor(const Node& node, const CancelFlag* cancel) const;
  // Whether the node is neither stored nor claimed (a hint: it may change at once).
  bool Open(const Node& node) const;
  void Store(const Node& node, std::vector<float> bounds);
  // Gives up a claim without storing: the next TryClaim computes the node.
  void Abandon(const Node& node);

  // Whether the coarsest nodes are certified or filled in full: the first
  // aligner to find out decides for all.
  enum class CoarseNodes { kUndecided, kCertify, kFill };
  CoarseNodes CoarseRule() const;
  void DecideCoarseRule(CoarseNodes rule);

  // Bounds at the point of lattice coordinates (u, v) from the triangle's
  // corners (all stored) and the interiors' lengths, each rounded up to 32
  // bits; they hold at `scores` too, a point whose lattice coordinates are
  // at or above and right of (u, v), with the same scores off the plane.
  void Bound(float u, float v, const PointScores& scores, const Node corners[3], const InteriorBounds& lengths,
             float* bounds) const;
  // The same from every triangle around the point whose corners are
  // stored: both cuts of the square that holds it, at `level` and at up to
  // `levelsUp` coarser levels (convexity bounds the scores through each).
  // The first triangle of `level` (Triangle) must be stored.
  void BoundAround(float u, float v, const PointScores& scores, int level, int levelsUp,
                   const InteriorBounds& lengths, float* bounds) const;


 private:
  static float Signed(ScoreKind kind, float value) { return kind == ScoreKind::kMatch ? -value : value; }
  static uint64_t Key(const Node& node) { return static_cast<uint64_t>(node.i) << 32 ^ static_cast<uint32_t>(node.j); }
  void Reset();
  // The square of the level's lattice that holds the point: its lower
  // corner (i, j) in that level's steps, the point's offsets in it, and the
  // finest steps per step of the level.
  struct Square {
    int64_t i, j;
    double du, dv;
    int64_t scale;
  };
  Square SquareOf(float x, float y, int level) const;
  // Lowers the bounds to those through the triangles whose corners are
  // stored; lengthsToo: sets them, to the least of those and the bounds
  // from the lengths.
  void Tighten(float u, float v, const PointScores& scores, const std::vector<std::array<Node, 3>>& triangles,
               const InteriorBounds& lengths, float* bounds, bool lengthsToo) const;

  mutable std::mutex mutex_;
  mutable std::condition_variable stored_;
  std::unordered_map<uint64_t, std::vector<float>> nodes_;  // a node keeps its address
  std::unordered_set<uint64_t> claimed_;
  CoarseNodes coarseRule_ = CoarseNodes::kUndecided;
  double coarsest_ = 1.0;
  int levels_ = 3;
  Plane plane_;
  PointScores anchor_{};
  bool anchored_ = false;
  // The finest-level indices of the nodes covering the region.
  int64_t iFrom_ = 0, iTo_ = -1, jFrom_ = 0, jTo_ = -1;
};

}  // namespace zenphal
