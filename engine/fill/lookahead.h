#pragma once
// A second thread, with an aligner of its own, that computes ahead of the
// calling thread's aligner over a region: first the points the caller
// foresees (the probes a decomposition will most likely make next), then
// the lattice nodes near the point the calling thread computes. Both
// aligners share the lattice. The calling thread takes a foreseen point's
// rows when it gets there; the rows at a point are the same whoever
// computes them and whatever the lattice holds, so only the time changes.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/alignment.h"
#include "engine/errors.h"
#include "engine/fill/bound_lattice.h"
#include "engine/rna_structure.h"
#include "engine/scoring_model.h"

namespace zenphal {

class FastAligner;

class Lookahead {
 public:
  // Takes over `aligner` (set up for the region, sharing the lattice, one
  // thread) and starts the thread. Throws what std::thread throws.
  Lookahead(std::unique_ptr<FastAligner> aligner, std::shared_ptr<BoundLattice> lattice);
  // Cancels the work in progress and joins the thread.
  ~Lookahead();
  Lookahead(const Lookahead&) = delete;
  Lookahead& operator=(const Lookahead&) = delete;

  // Replaces the points still waiting with these, computed in this order.
  void Foresee(std::vector<PointScores> points);
  // The calling thread computes at `scores` (busy) or has finished: only
  // while it is busy are the nodes near its point worth computing.
  void Focus(const PointScores& scores, bool busy);
  // Gives the rows at the point when they were foreseen and computed, or
  // waits while they are being computed: true then. False otherwise (a
  // point still waiting is withdrawn: the caller computes it). While it
  // waits, it calls `meanwhile` (other work for the caller: false when
  // there is none) and waits only when there is none. Throws Cancelled when
  // `cancel` is set while it waits.
  bool Take(const PointScores& scores, AlignedRows& rows, const CancelFlag* cancel,
            const std::function<bool()>& meanwhile);
  // The cells the thread filled since the last call.
  double TakeCells();

 private:
  void Loop();
  static bool Same(const PointScores& a, const PointScores& b);

  // Finest steps around the calling thread's point whose nodes are computed
  // ahead: its own triangle's and its neighbours'.
  static constexpr int kNodeRadius = 2;
  // Rows kept for points not yet taken; the oldest go first.
  static constexpr size_t kKeptRows = 64;

  std::unique_ptr<FastAligner> aligner_;
  std::shared_ptr<BoundLattice> lattice_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<PointScores> waiting_;
  bool computing_ = false;
  PointScores current_{};
  std::deque<std::pair<PointScores, AlignedRows>> done_;
  PointScores focus_{};
  bool busy_ = false;
  double cells_ = 0.0;
  CancelFlag stop_{false};
  std::thread thread_;
};

}  // namespace zenphal
