#include "engine/fill/lookahead.h"

#include <bit>
#include <chrono>
#include <new>

#include "engine/fill/fast_aligner.h"

namespace zenphal {

Lookahead::Lookahead(std::unique_ptr<FastAligner> aligner, std::shared_ptr<BoundLattice> lattice)
    : aligner_(std::move(aligner)), lattice_(std::move(lattice)) {
  aligner_->SetCancelFlag(&stop_);
  thread_ = std::thread([this] { Loop(); });
}

Lookahead::~Lookahead() {
  {
    const std::lock_guard lock(mutex_);
    stop_.store(true);
  }
  changed_.notify_all();
  thread_.join();
}

bool Lookahead::Same(const PointScores& a, const PointScores& b) {
  // By their bits, as the probe cache tells points apart.
  const auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
  return bits(a.match) == bits(b.match) && bits(a.indel) == bits(b.indel) && bits(a.mismatch) == bits(b.mismatch) &&
         bits(a.gap) == bits(b.gap);
}

void Lookahead::Foresee(std::vector<PointScores> points) {
  {
    const std::lock_guard lock(mutex_);
    waiting_.assign(points.begin(), points.end());
  }
  changed_.notify_all();
}

void Lookahead::Focus(const PointScores& scores, bool busy) {
  {
    const std::lock_guard lock(mutex_);
    focus_ = scores;
    busy_ = busy;
  }
  if (busy) changed_.notify_all();
}

bool Lookahead::Take(const PointScores& scores, AlignedRows& rows, const CancelFlag* cancel,
                     const std::function<bool()>& meanwhile) {
  std::unique_lock lock(mutex_);
  while (true) {
    for (auto it = done_.begin(); it != done_.end(); ++it) {
      if (Same(it->first, scores)) {
        rows = std::move(it->second);
        done_.erase(it);
        return true;
      }
    }
    if (!computing_ || !Same(current_, scores)) break;
    lock.unlock();
    const bool helped = meanwhile();
    lock.lock();
    if (!helped) changed_.wait_for(lock, std::chrono::milliseconds(20));
    if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) throw Cancelled();
  }
  std::erase_if(waiting_, [&](const PointScores& p) { return Same(p, scores); });
  return false;
}

double Lookahead::TakeCells() {
  const std::lock_guard lock(mutex_);
  const double cells = cells_;
  cells_ = 0.0;
  return cells;
}

void Lookahead::Loop() {
  std::unique_lock lock(mutex_);
  while (!stop_.load()) {
    if (!waiting_.empty()) {
      // The second first: the calling thread gets to the first one soonest,
      // and computes itself a point not started rather than wait.
      const auto next = waiting_.begin() + (waiting_.size() > 1 ? 1 : 0);
      const PointScores point = *next;
      waiting_.erase(next);
      computing_ = true;
      current_ = point;
      lock.unlock();
      AlignedRows rows;
      bool computed = false;
      try {
        aligner_->Compute(point, rows);
        computed = true;
      } catch (const Cancelled&) {
      } catch (const std::exception&) {
        // The calling thread computes the point itself and meets the same
        // fault there, where it is reported.
      }
      lock.lock();
      computing_ = false;
      cells_ += aligner_->LastCells();
      if (computed) {
        done_.emplace_back(point, std::move(rows));
        if (done_.size() > kKeptRows) done_.pop_front();
      }
      changed_.notify_all();
      continue;
    }
    if (busy_) {
      // The coarsest nodes are filled by the calling thread's team; where
      // they are certified instead, each thread certifies its own (and
      // while the calling thread finds out which, this one computes one).
      const int coarsest = lattice_->CoarseRule() == BoundLattice::CoarseNodes::kFill ? 1 : 0;
      const std::vector<BoundLattice::Node> open = lattice_->OpenNodesNear(
          lattice_->U(focus_), lattice_->V(focus_), kNodeRadius, coarsest, lattice_->Levels() - 1);
      if (!open.empty()) {
        lock.unlock();
        double cells = 0.0;
        try {
          cells = aligner_->ComputeNode(open.front());
        } catch (const Cancelled&) {
        } catch (const std::exception&) {
          // Whoever needs the node computes it, and meets the fault there.
        }
        lock.lock();
        cells_ += cells;
        continue;
      }
    }
    changed_.wait(lock);
  }
}

}  // namespace zenphal
