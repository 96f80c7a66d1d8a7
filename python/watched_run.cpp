/*
 * Runs a computation on a worker thread while the calling thread waits and relays progress,
 * elapsed seconds, signals and cancellation between it and Python. A Shared block, guarded by its
 * mutex, carries the position, the end and any error from the worker to the watcher. The worker
 * and any ProgressRelay write into it and notify, and Run's loop wakes on a change, or every
 * kWatchInterval, to read it. Run resets Shared first, so one WatchedRun can run work more than
 * once.
 */
#include "python/watched_run.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>

#include "python/errors.h"

namespace zenphal::python {

// Often enough for Ctrl-C to feel immediate, rarely enough to cost nothing.
constexpr std::chrono::milliseconds kWatchInterval{20};

// Every field is read and written under mutex; changed is notified after each write.
struct WatchedRun::Shared {
  std::mutex mutex;
  std::condition_variable changed;
  bool done = false;
  bool moved = false;  // a position not yet passed on
  int percent = 0;
  int polygons = 0;
  std::exception_ptr error;
};

class WatchedRun::ProgressRelay : public zenphal::Progress {
 public:
  explicit ProgressRelay(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
  // Showing the display reports the start as position (0, 0).
  void Show() override { SetPosition(0, 0); }
  void SetPosition(int percent, int polygons) override {
    {
      const std::lock_guard lock(shared_->mutex);
      shared_->percent = percent;
      shared_->polygons = polygons;
      shared_->moved = true;
    }
    shared_->changed.notify_all();
  }
  void End() override {}

 private:
  std::shared_ptr<Shared> shared_;
};

namespace {

void CheckCallable(const char* name, const py::object& value) {
  if (!value.is_none() && !PyCallable_Check(value.ptr())) {
    Raise(PyExc_TypeError, std::string(name) + " must be a callable or None");
  }
}

}  // namespace

WatchedRun::WatchedRun(py::object progress, py::object cancel, Report report)
    : progress_(std::move(progress)),
      cancel_(std::move(cancel)),
      report_(report),
      shared_(std::make_shared<Shared>()) {
  CheckCallable("progress", progress_);
  CheckCallable("cancel", cancel_);
}

WatchedRun::~WatchedRun() = default;

ProgressFactory WatchedRun::Progress() {
  // kElapsed gets no factory, so the callable is never given positions it does not expect.
  if (progress_.is_none() || report_ != Report::kPosition) return {};
  // Each relay holds its own reference to Shared, so Shared lives as long as any relay does.
  return [shared = shared_] { return std::make_unique<ProgressRelay>(shared); };
}

void WatchedRun::Run(const std::function<void()>& work, CancelFlag& flag) {
  flag.store(false);
  {
    const std::lock_guard lock(shared_->mutex);
    shared_->done = false;
    shared_->moved = false;
    shared_->error = nullptr;
  }
  // For kElapsed: the next whole second to report at, and the last value
  // reported (each value exceeds the one before).
  const bool elapsed = report_ == Report::kElapsed && !progress_.is_none();
  const auto start = std::chrono::steady_clock::now();
  const auto secondsSoFar = [&start] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  double nextSecond = 1.0;
  double lastReported = 0.0;
  const auto reportElapsed = [&](double seconds) {
    // Forces strict increase: with lastReported 1.0 and seconds 1.0, the next double above 1.0 is
    // reported.
    seconds = std::max(seconds, std::nextafter(lastReported, std::numeric_limits<double>::infinity()));
    lastReported = seconds;
    progress_(seconds);
  };

  // work is captured by reference; every path out of Run joins the worker first.
  std::thread worker([&work, shared = shared_] {
    std::exception_ptr error;
    try {
      work();
    } catch (...) {
      error = std::current_exception();
    }
    {
      const std::lock_guard lock(shared->mutex);
      shared->error = error;
      shared->done = true;
    }
    shared->changed.notify_all();
  });
  // Stops the work and waits for it, the GIL released meanwhile.
  const auto stop = [&] {
    flag.store(true);
    const py::gil_scoped_release release;
    worker.join();
  };

  bool done = false;
  try {
    while (!done) {
      bool moved = false;
      int percent = 0, polygons = 0;
      {
        // The lock is declared after the release, so it is unlocked before the GIL is taken back;
        // the mutex is never held while waiting for the GIL.
        const py::gil_scoped_release release;
        std::unique_lock lock(shared_->mutex);
        shared_->changed.wait_for(lock, kWatchInterval, [this] { return shared_->done || shared_->moved; });
        done = shared_->done;
        // Clearing moved passes each stored position on once; positions overwritten in between are
        // skipped.
        moved = std::exchange(shared_->moved, false);
        percent = shared_->percent;
        polygons = shared_->polygons;
      }
      // Passed on before the break, so the last position still reaches the callable when the work
      // has ended.
      if (moved) progress_(percent, polygons);
      if (done) break;
      if (elapsed) {
        const double seconds = secondsSoFar();
        if (seconds >= nextSecond) {
          reportElapsed(seconds);
          // A wait ending at 2.37 s sets the next report at 3.0, not 2.0.
          nextSecond = std::floor(seconds) + 1.0;
        }
      }
      // A nonzero result means a handler raised; error_already_set carries that error to the
      // catch, which stops the worker.
      if (PyErr_CheckSignals() != 0) throw py::error_already_set();
      if (!cancel_.is_none() && py::bool_(cancel_())) {
        stop();
        Raise(CancelledType().ptr(), "cancelled");
      }
    }
  } catch (...) {
    // After a cancel, stop has already joined, so joinable is false and the worker is not joined
    // twice.
    if (worker.joinable()) stop();
    throw;
  }
  // Measured before the join, once the loop has seen done.
  const double seconds = secondsSoFar();
  worker.join();
  // Read without the lock; the join orders the worker's write before this read.
  if (shared_->error) std::rethrow_exception(shared_->error);
  // The closing report comes only when work ended without error.
  if (elapsed) reportElapsed(seconds);
}

}  // namespace zenphal::python
