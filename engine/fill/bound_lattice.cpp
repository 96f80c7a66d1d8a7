/*
 * Keeps a multilevel lattice of per-interior score bounds over a region of a scoring plane, shared
 * between threads, and turns stored node values into upper bounds at any point. Nodes are
 * addressed in units of the finest spacing; a node's level is the coarsest grid it lies on, and
 * each level halves the spacing of the one above. A thread claims a node, computes its values
 * elsewhere, then stores or abandons it, while others wait briefly or pick open nodes whose parent
 * triangle is already stored. Changing the spacing, the plane or the anchored fixed scores drops
 * every node. Bounds come from barycentric interpolation in triangles of stored nodes and from
 * stored nodes below and to the left, each with a rounding margin.
 */
#include "engine/fill/bound_lattice.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <cmath>

#include "engine/fill/fast_aligner.h"

namespace zenphal {

// Halves the coarsest spacing until it reaches kFinestSpacing or kMaxLevels levels. With
// kFinestSpacing a third, coarsest 1 goes 1, 0.5, 0.25 for three levels, and coarsest 5 reaches
// 0.3125 at five. Memory then trims levels, but never below three, so a three-level lattice can
// exceed kMaxBytes.
int BoundLattice::LevelsFor(double coarsest, size_t entries) {
  int levels = 1;
  double finest = coarsest;
  while (finest > kFinestSpacing && levels < kMaxLevels) {
    finest /= 2.0;
    ++levels;
  }
  // (2^levels + 1)^2 nodes over the square, four bytes per entry each.
  const auto bytes = [&](int l) {
    // Example: five levels give 33 nodes a side, 1089 nodes, each holding entries floats.
    const double side = std::ldexp(1.0, l) + 1.0;
    return side * side * 4.0 * static_cast<double>(entries);
  };
  while (levels > 3 && bytes(levels) > kMaxBytes) --levels;
  return levels;
}

void BoundLattice::SetSpacing(double coarsest, int levels) {
  levels = std::clamp(levels, 1, kMaxLevels);
  // An unchanged spacing keeps the nodes; otherwise their indices mean other points and all are
  // dropped.
  if (coarsest == coarsest_ && levels == levels_) return;
  coarsest_ = coarsest;
  levels_ = levels;
  Reset();
}

void BoundLattice::Reset() {
  const std::lock_guard lock(mutex_);
  // Claims are cleared together with the stored values.
  nodes_.clear();
  claimed_.clear();
}

BoundLattice::Square BoundLattice::SquareOf(float x, float y, int level) const {
  // h is this level's spacing in plane units, coarsest / 2^level.
  const double h = coarsest_ / static_cast<double>(int64_t{1} << level);
  // The square (i, j) to (i + 1, j + 1) that holds the point, the lower one
  // when it lies on a lattice line (no node beyond the points asked for).
  const auto cell = [](double u) {
    const double f = std::floor(u);
    // Example: u = 2 exactly gives square 1 with du = 1, while u = 0 stays in square 0 with du =
    // 0.
    return static_cast<int64_t>(f == u && u > 0.0 ? f - 1.0 : f);
  };
  const double u = static_cast<double>(x) / h, v = static_cast<double>(y) / h;
  const int64_t i = cell(u), j = cell(v);
  // scale turns this level's indices into finest-grid node indices. With three levels, level 1 has
  // scale 2, so square (1, 0) starts at node (2, 0).
  return {i, j, u - static_cast<double>(i), v - static_cast<double>(j),
          int64_t{1} << (levels_ - 1 - level)};  // finest steps per step of this level
}

void BoundLattice::Triangle(float x, float y, int level, Node corners[3]) const {
  const Square q = SquareOf(x, y, level);
  const int64_t i = q.i, j = q.j, scale = q.scale;
  // Splits the square along its anti-diagonal from (i+1, j) to (i, j+1). du + dv ≤ 1 takes the
  // lower-left half, otherwise the upper-right; both halves share those two corners.
  if (q.du + q.dv <= 1.0) {
    corners[0] = {i * scale, j * scale};
    corners[1] = {(i + 1) * scale, j * scale};
  } else {
    corners[0] = {(i + 1) * scale, (j + 1) * scale};
    corners[1] = {(i + 1) * scale, j * scale};
  }
  corners[2] = {i * scale, (j + 1) * scale};
}

void BoundLattice::OtherTriangle(float x, float y, int level, Node corners[3]) const {
  const Square q = SquareOf(x, y, level);
  const int64_t i = q.i, j = q.j, scale = q.scale;
  corners[0] = {i * scale, j * scale};
  corners[1] = {(i + 1) * scale, (j + 1) * scale};
  // Splits along the main diagonal instead, taking (i+1, j) when the point lies on or below it.
  // Together with Triangle, this gives a point both triangulations of its square.
  corners[2] = q.du >= q.dv ? Node{(i + 1) * scale, j * scale} : Node{i * scale, (j + 1) * scale};
}

void BoundLattice::SetRegion(double uFrom, double uTo, double vFrom, double vTo) {
  const double h = Finest();
  // Region edges in finest-node indices, rounded outward so the region's corners lie inside.
  iFrom_ = static_cast<int64_t>(std::floor(std::min(uFrom, uTo) / h));
  iTo_ = static_cast<int64_t>(std::ceil(std::max(uFrom, uTo) / h));
  jFrom_ = static_cast<int64_t>(std::floor(std::min(vFrom, vTo) / h));
  jTo_ = static_cast<int64_t>(std::ceil(std::max(vFrom, vTo) / h));
}

std::vector<BoundLattice::Node> BoundLattice::OpenNodesNear(float u, float v, int radius, int coarsestLevel,
                                                           int finestLevel) const {
  const double h = Finest();
  const double pi = static_cast<double>(u) / h, pj = static_cast<double>(v) / h;
  // ci, cj: the finest node nearest the point.
  const auto ci = static_cast<int64_t>(std::llround(pi)), cj = static_cast<int64_t>(std::llround(pj));
  // The nodes near the point and those their bounds come from, level by
  // level: a node is worth computing once those above it are there (or
  // being computed), so that computing it does not wait.
  struct Candidate {
    int level;
    double distance;
    Node node;
  };
  std::vector<Candidate> candidates;
  std::unordered_set<uint64_t> seen;
  std::vector<Node> pending;
  // On the grid of the finest level asked for.
  const int64_t step = int64_t{1} << (levels_ - 1 - std::clamp(finestLevel, 0, levels_ - 1));
  // Rounds down to a multiple of step, negative k included: -3 with step 2 gives -4.
  const auto onGrid = [step](int64_t k) { return k >= 0 ? k / step * step : -((-k + step - 1) / step * step); };
  // A box of 2·radius+1 finest nodes a side around the point, clipped to the region and thinned to
  // the grid of the finest level asked for.
  for (int64_t i = onGrid(std::max(ci - radius, iFrom_)); i <= std::min(ci + radius, iTo_); i += step) {
    for (int64_t j = onGrid(std::max(cj - radius, jFrom_)); j <= std::min(cj + radius, jTo_); j += step) {
      pending.push_back({i, j});
    }
  }
  // Depth-first closure: each node pulls in the three corners of its enclosing triangle one level
  // up, the nodes its bounds come from; seen keeps each node once.
  while (!pending.empty()) {
    const Node node = pending.back();
    pending.pop_back();
    if (!seen.insert(Key(node)).second) continue;
    const int level = LevelOf(node);
    if (level > finestLevel) continue;
    const double di = static_cast<double>(node.i) - pi, dj = static_cast<double>(node.j) - pj;
    // Nodes coarser than coarsestLevel are walked for their parents but not returned.
    if (level >= coarsestLevel) candidates.push_back({level, di * di + dj * dj, node});
    if (level == 0) continue;
    Node corners[3];
    Triangle(X(node), Y(node), level - 1, corners);
    for (const Node& c : corners) pending.push_back(c);
  }
  // Coarsest level first, then nearest; coordinates break ties so the order does not depend on the
  // walk.
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.level != b.level) return a.level < b.level;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.node.i != b.node.i ? a.node.i < b.node.i : a.node.j < b.node.j;
  });
  std::vector<Node> open;
  const std::lock_guard lock(mutex_);
  const auto stored = [&](const Node& node) { return nodes_.contains(Key(node)); };
  for (const Candidate& c : candidates) {
    const uint64_t key = Key(c.node);
    if (nodes_.contains(key) || claimed_.contains(key)) continue;
    if (c.level > 0) {
      Node corners[3];
      Triangle(X(c.node), Y(c.node), c.level - 1, corners);
      // A node is offered only when all three parent corners are stored, not merely claimed.
      if (!stored(corners[0]) || !stored(corners[1]) || !stored(corners[2])) continue;
    }
    open.push_back(c.node);
  }
  return open;
}

int BoundLattice::LevelOf(const Node& node) const {
  for (int level = 0; level < levels_; ++level) {
    const int64_t scale = int64_t{1} << (levels_ - 1 - level);
    // Level 0's grid steps by 2^(levels-1) finest nodes. With three levels, node (2, 4) fails step
    // 4 and matches step 2, so it is level 1. Step 1 at the finest level matches every node.
    if (node.i % scale == 0 && node.j % scale == 0) return level;
  }
  return levels_ - 1;
}

void BoundLattice::SetPlane(const Plane& plane) {
  // A new plane gives node positions other meanings, so everything stored is dropped.
  if (plane == plane_) return;
  plane_ = plane;
  Reset();
}

bool BoundLattice::Anchored(const PointScores& scores) const {
  bool same = anchored_;
  for (const ScoreKind kind : kScoreKinds) {
    // Only the scores the plane does not span must match the anchor; the ones it spans vary from
    // node to node.
    if (!plane_.Spans(kind) && scores.Of(kind) != anchor_.Of(kind)) same = false;
  }
  return same;
}

void BoundLattice::Anchor(const PointScores& scores) {
  if (Anchored(scores)) return;
  anchor_ = scores;
  anchored_ = true;
  // Stored values were computed with the old fixed scores, so a new anchor drops them.
  Reset();
}

PointScores BoundLattice::PointAt(const Node& node) const {
  // The anchor's fixed scores, with the plane's two axes set from the node's position.
  PointScores at = anchor_;
  at.Of(plane_.x) = Signed(plane_.x, X(node));
  at.Of(plane_.y) = Signed(plane_.y, Y(node));
  return at;
}

const std::vector<float>* BoundLattice::Find(const Node& node) const {
  const std::lock_guard lock(mutex_);
  const auto found = nodes_.find(Key(node));
  // Store never replaces an entry, so the values behind a returned pointer stay the same while the
  // entry is kept.
  return found == nodes_.end() ? nullptr : &found->second;
}

BoundLattice::Claim BoundLattice::TryClaim(const Node& node) {
  const uint64_t key = Key(node);
  const std::lock_guard lock(mutex_);
  if (nodes_.contains(key)) return Claim::kStored;
  // kMine only for the caller whose insert created the claim; every other caller sees kBusy until
  // Store or Abandon.
  return claimed_.insert(key).second ? Claim::kMine : Claim::kBusy;
}

void BoundLattice::WaitFor(const Node& node, const CancelFlag* cancel) const {
  const uint64_t key = Key(node);
  std::unique_lock lock(mutex_);
  // Another thread computes it: a few milliseconds to a few seconds.
  if (claimed_.contains(key)) stored_.wait_for(lock, std::chrono::milliseconds(20));
  // Returns after one wait of at most 20 ms, whether or not the node is stored yet, so the caller
  // has to look again.
  if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) throw Cancelled();
}

bool BoundLattice::Open(const Node& node) const {
  const uint64_t key = Key(node);
  const std::lock_guard lock(mutex_);
  return !nodes_.contains(key) && !claimed_.contains(key);
}

void BoundLattice::Store(const Node& node, std::vector<float> bounds) {
  {
    const std::lock_guard lock(mutex_);
    const uint64_t key = Key(node);
    // try_emplace keeps the first values when the same node is stored twice.
    nodes_.try_emplace(key, std::move(bounds));
    claimed_.erase(key);
  }
  // Notified after the lock is released; all waiters are woken, since they wait for different
  // nodes on one condition.
  stored_.notify_all();
}

void BoundLattice::Abandon(const Node& node) {
  {
    const std::lock_guard lock(mutex_);
    // Releases the claim without values, so any thread can open the node again.
    claimed_.erase(Key(node));
  }
  stored_.notify_all();
}

BoundLattice::CoarseNodes BoundLattice::CoarseRule() const {
  const std::lock_guard lock(mutex_);
  return coarseRule_;
}

void BoundLattice::DecideCoarseRule(CoarseNodes rule) {
  const std::lock_guard lock(mutex_);
  // The first decision wins; later calls leave it unchanged.
  if (coarseRule_ == CoarseNodes::kUndecided) coarseRule_ = rule;
}


void BoundLattice::Bound(float u, float v, const PointScores& scores, const Node corners[3],
                         const InteriorBounds& lengths, float* bounds) const {
  // Length bounds first; the one triangle can then only lower entries.
  lengths.Bound(scores, bounds);
  Tighten(u, v, scores, {{corners[0], corners[1], corners[2]}}, lengths, bounds, false);
}

void BoundLattice::BoundAround(float u, float v, const PointScores& scores, int level, int levelsUp,
                               const InteriorBounds& lengths, float* bounds) const {
  std::vector<std::array<Node, 3>> triangles;
  // From this level up to levelsUp coarser ones, with both triangulations of the point's square at
  // each.
  for (int l = level; l >= std::max(0, level - levelsUp); --l) {
    std::array<Node, 3> t;
    Triangle(u, v, l, t.data());
    triangles.push_back(t);
    OtherTriangle(u, v, l, t.data());
    triangles.push_back(t);
  }
  // With lengthsToo, every entry is rewritten as the lesser of the lattice and length bounds, so
  // the earlier contents of bounds do not matter.
  Tighten(u, v, scores, triangles, lengths, bounds, true);
}

void BoundLattice::Tighten(float u, float v, const PointScores& scores,
                           const std::vector<std::array<Node, 3>>& triangles, const InteriorBounds& lengths,
                           float* bounds, bool lengthsToo) const {
  // Per usable triangle: its corners' values and the point's barycentric
  // weights; per corner below and to the left of the point, its values
  // (the monotone bound).
  struct Source {
    const float* values[3];
    double weights[3];
  };
  std::vector<Source> sources;
  std::vector<const float*> lows;
  const double px = u, py = v;
  // The rounding margin grows with the scores' sizes: take the largest of
  // the points.
  PointScores largest = scores;
  for (const ScoreKind kind : {plane_.x, plane_.y}) largest.Of(kind) = std::fabs(scores.Of(kind));
  for (const std::array<Node, 3>& t : triangles) {
    Source source{};
    double cx[3], cy[3];
    bool stored = true;
    for (int c = 0; c < 3; ++c) {
      const std::vector<float>* found = Find(t[static_cast<size_t>(c)]);
      if (found == nullptr) {
        stored = false;
        break;
      }
      source.values[c] = found->data();
      cx[c] = X(t[static_cast<size_t>(c)]);
      cy[c] = Y(t[static_cast<size_t>(c)]);
    }
    if (!stored) continue;
    // Barycentric weights by Cramer's rule. Corners (0,0), (1,0), (0,1) and point (0.25, 0.5) give
    // det 1 and weights 0.25, 0.25, 0.5.
    const double det = (cx[1] - cx[0]) * (cy[2] - cy[0]) - (cx[2] - cx[0]) * (cy[1] - cy[0]);
    source.weights[1] = ((px - cx[0]) * (cy[2] - cy[0]) - (cx[2] - cx[0]) * (py - cy[0])) / det;
    source.weights[2] = ((cx[1] - cx[0]) * (py - cy[0]) - (px - cx[0]) * (cy[1] - cy[0])) / det;
    source.weights[0] = 1.0 - source.weights[1] - source.weights[2];
    sources.push_back(source);
    for (int c = 0; c < 3; ++c) {
      largest.Of(plane_.x) = std::max(largest.Of(plane_.x), std::fabs(static_cast<float>(cx[c])));
      largest.Of(plane_.y) = std::max(largest.Of(plane_.y), std::fabs(static_cast<float>(cy[c])));
      // Corners below and to the left also enter the minimum unweighted; a corner shared by
      // several triangles is kept once, by pointer.
      if (cx[c] <= px && cy[c] <= py && std::find(lows.begin(), lows.end(), source.values[c]) == lows.end()) {
        lows.push_back(source.values[c]);
      }
    }
  }
  // No triangle is fully stored: length bounds only, and Bound's already written entries stay.
  if (sources.empty()) {
    if (lengthsToo) lengths.Bound(scores, bounds);
    return;
  }
  // Row by row (a pair of the first structure), each step a plain loop over
  // the row that the compiler vectorizes; every entry's arithmetic is the
  // same as one entry at a time.
  const std::vector<int>& lengths2 = lengths.Lengths2();
  const size_t row = lengths2.size();
  std::vector<double> best(row);
  // Copies: the stores to the bounds (floats) could alias the scores as far
  // as the compiler knows, and it would read them again for every entry.
  const PointScores at = scores;
  const PointScores most = largest;
  size_t e = 0;
  // Entries form rows, one per length in Lengths1, each with one entry per length in Lengths2; e
  // advances by one row.
  for (const int l1 : lengths.Lengths1()) {
    std::fill(best.begin(), best.end(), std::numeric_limits<double>::infinity());
    for (const Source& t : sources) {
      const float* const v0 = t.values[0] + e;
      const float* const v1 = t.values[1] + e;
      const float* const v2 = t.values[2] + e;
      const double w0 = t.weights[0], w1 = t.weights[1], w2 = t.weights[2];
      for (size_t q = 0; q < row; ++q) {
        best[q] = std::min(best[q], w0 * v0[q] + w1 * v1[q] + w2 * v2[q]);
      }
    }
    for (const float* low : lows) {
      for (size_t q = 0; q < row; ++q) best[q] = std::min(best[q], static_cast<double>(low[e + q]));
    }
    float* const out = bounds + e;
    for (size_t q = 0; q < row; ++q) {
      const int l2 = lengths2[q];
      // The rounding margin is taken at the largest coordinates seen among the point and the
      // corners.
      const double bound = best[q] + InteriorBounds::Margin(most, l1, l2);
      if (lengthsToo) {
        // One rounding for the least of the two bounds.
        out[q] = InteriorBounds::RoundUp(
            std::min(bound, InteriorBounds::LengthBound(at, l1, l2) + InteriorBounds::Margin(at, l1, l2)));
      } else if (bound < out[q]) {
        // Without lengthsToo, an entry is only lowered, never raised.
        out[q] = InteriorBounds::RoundUp(bound);
      }
    }
    e += row;
  }
}

}  // namespace zenphal
