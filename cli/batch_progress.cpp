/*
 * Reports a batch run's progress on stderr. Workers share one BatchProgress, and each call that
 * touches state takes mutex_, guarding finished_, failed_ and percent_ (one slot per worker, -1
 * while idle). On a terminal, unless quiet, a bar line is redrawn in place: it is cleared before
 * any other message and drawn again after it. Otherwise each finished pair gets a line of its own.
 * WorkerProgress adapts one pair's Progress calls to SetPercent on its worker's slot.
 */
#include "cli/batch_progress.h"

#include <unistd.h>

#include <cstdio>

#include "cli/batch_run.h"

namespace zenphal::cli {

namespace {
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }
}  // namespace

// Passes one worker's decomposition progress on to the bar.
class WorkerProgress : public Progress {
 public:
  // Only positions are passed on; Show and End do nothing.
  WorkerProgress(BatchProgress& batch, int worker) : batch_(batch), worker_(worker) {}
  void Show() override {}
  void SetPosition(int percent, int) override { batch_.SetPercent(worker_, percent); }
  void End() override {}

 private:
  BatchProgress& batch_;
  int worker_;
};

// before_ is the shard's pairs not to compute: 10 pairs with 4 to do gives 6 done before. A
// negative worker count gives no slots.
BatchProgress::BatchProgress(const BatchPlan& plan, int todo, int workers)
    : bar_(!plan.quiet && isatty(STDERR_FILENO)),
      quiet_(plan.quiet),
      todo_(todo),
      before_(static_cast<int>(plan.pairs.size()) - todo),
      summaryPath_(plan.summary),
      percent_(static_cast<size_t>(workers > 0 ? workers : 0), -1),
      start_(Clock::now()) {
  if (quiet_) return;
  const int pairs = static_cast<int>(plan.pairs.size());
  std::string line = "zenphal-cli: batch: " + std::to_string(pairs) + (pairs == 1 ? " pair" : " pairs");
  if (!plan.shardText.empty()) line += " (" + plan.shardText + ")";
  line += ": " + std::to_string(before_) + " done before, " + std::to_string(todo) + " to compute";
  if (todo > 0) line += workers == 1 ? ", one at a time" : ", " + std::to_string(workers) + " at a time";
  std::fprintf(stderr, "%s\n", line.c_str());
}

void BatchProgress::Started(int worker, const std::string&) {
  const std::lock_guard lock(mutex_);
  percent_[static_cast<size_t>(worker)] = 0;
  if (bar_) Draw();
}

ProgressFactory BatchProgress::PairProgress(int worker) {
  // No bar, so no per-pair progress object at all.
  if (!bar_) return nullptr;
  return [this, worker] { return std::make_unique<WorkerProgress>(*this, worker); };
}

// Reached only through WorkerProgress, which exists only with a bar. drawn_ starts at the clock's
// epoch, so the first call draws.
void BatchProgress::SetPercent(int worker, int percent) {
  const std::lock_guard lock(mutex_);
  percent_[static_cast<size_t>(worker)] = percent;
  // A few redraws a second are plenty.
  if (std::chrono::duration<double>(Clock::now() - drawn_).count() > 0.2) Draw();
}

void BatchProgress::Finished(int worker, const PairSummary& s, const std::string& incompleteReason) {
  const std::lock_guard lock(mutex_);
  ++finished_;
  percent_[static_cast<size_t>(worker)] = -1;
  if (bar_) Clear();
  // A warning for an incomplete pair is shown below -qq even with a bar.
  if (!incompleteReason.empty() && quiet_ < 2) {
    std::fprintf(stderr, "zenphal-cli: warning: %s: %s\n", s.pair.c_str(), incompleteReason.c_str());
  }
  // The count is finished plus failed pairs out of those to compute.
  if (!quiet_ && !bar_) {
    std::string agreement;
    if (s.bestAgreement) {
      char text[48];
      std::snprintf(text, sizeof text, ", best agreement %.4f", *s.bestAgreement);
      agreement = text;
    }
    std::fprintf(stderr, "zenphal-cli: batch: [%d/%d] %s: %d polygons, %ld probes, %s, robustness %.4f%s\n",
                 finished_ + failed_, todo_, s.pair.c_str(), s.polygons, s.probes, Duration(s.seconds).c_str(),
                 s.robustness, agreement.c_str());
  }
  if (bar_) Draw();
}

void BatchProgress::Failed(int worker, const std::string& pair, const std::string& message) {
  const std::lock_guard lock(mutex_);
  ++failed_;
  percent_[static_cast<size_t>(worker)] = -1;
  if (bar_) Clear();
  std::fprintf(stderr, "zenphal-cli: batch: %s: %s\n", pair.c_str(), message.c_str());
  if (bar_) Draw();
}

void BatchProgress::Stopped(int worker) {
  const std::lock_guard lock(mutex_);
  percent_[static_cast<size_t>(worker)] = -1;
}

void BatchProgress::End() {
  const std::lock_guard lock(mutex_);
  if (bar_) Clear();
}

// failures comes from the caller, not from failed_.
void BatchProgress::Summary(int failures) {
  if (!quiet_) {
    std::fprintf(stderr, "zenphal-cli: batch: %d computed, %d done before, %d failed, in %s; summary: %s\n",
                 finished_, before_, failures, Duration(Since(start_)).c_str(), summaryPath_.c_str());
  }
  if (failures > 0) {
    std::fprintf(stderr, "zenphal-cli: batch: %d of %d %s failed; the same command computes %s again\n", failures,
                 todo_, todo_ == 1 ? "pair" : "pairs", failures == 1 ? "it" : "them");
  }
}

std::string BatchProgress::Duration(double seconds) {
  char text[32];
  if (seconds < 60.0) {
    std::snprintf(text, sizeof text, "%.2f s", seconds);
  } else {
    const long s = static_cast<long>(seconds + 0.5);
    if (s < 3600) {
      std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    } else {
      std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    }
  }
  return text;
}

void BatchProgress::Draw() {
  drawn_ = Clock::now();
  // Done pairs count whole and running ones by their share. With 4 to do, 1 done and two at 50%
  // and 30%, the fraction is 1.8/4 = 0.45, so 13 of the 30 marks are filled.
  double share = finished_ + failed_;
  int running = 0;
  for (int p : percent_) {
    if (p < 0) continue;
    ++running;
    share += p / 100.0;
  }
  const double fraction = todo_ > 0 ? share / todo_ : 1.0;
  constexpr int kWidth = 30;
  const int filled = static_cast<int>(fraction * kWidth);
  std::string bar(static_cast<size_t>(filled), '#');
  bar.resize(kWidth, '.');
  const double elapsed = Since(start_);
  std::string left;
  // Time left is estimated only between 2% and 100%: at 0.45 after 90 s, 90 * 0.55 / 0.45 = 110 s.
  if (fraction > 0.02 && fraction < 1.0) left = ", about " + Duration(elapsed * (1.0 - fraction) / fraction) + " left";
  std::fprintf(stderr, "\r\033[Kbatch: [%s] %d/%d pairs, %d running, %s%s", bar.c_str(), finished_ + failed_, todo_,
               running, Duration(elapsed).c_str(), left.c_str());
  std::fflush(stderr);
}

void BatchProgress::Clear() {
  // Carriage return and erase to end of line leave the cursor at the start of an empty line.
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
}

}  // namespace zenphal::cli
