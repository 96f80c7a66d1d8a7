#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "cli/commands.h"
#include "cli/interrupts.h"
#include "computation/computation.h"
#include "computation/outputs.h"
#include "output/file_writer.h"

namespace zenphal::cli {
namespace {

// While one long alignment runs (two structures of thousands of bases take
// minutes to hours; see the README's cost model), a line on stderr says how
// long it has been running, once a second after the first, so that it is
// not taken for a hang. On a terminal it is rewritten in place; otherwise
// (--progress into a file) one line every ten seconds.
class ElapsedLine {
 public:
  ElapsedLine(bool shown, int length1, int length2) {
    if (!shown) return;
    terminal_ = isatty(STDERR_FILENO) != 0;
    thread_ = std::thread([this, length1, length2] {
      const auto start = std::chrono::steady_clock::now();
      std::unique_lock<std::mutex> lock(mutex_);
      for (long seconds = 1;; ++seconds) {
        if (done_.wait_until(lock, start + std::chrono::seconds(seconds), [this] { return finished_; })) break;
        if (terminal_) {
          std::fprintf(stderr, "\r\033[Kaligning %d and %d bases: %ld s", length1, length2, seconds);
        } else if (seconds % 10 == 0) {
          std::fprintf(stderr, "zenphal-cli: aligning %d and %d bases: %ld s\n", length1, length2, seconds);
        }
        std::fflush(stderr);
        shownAny_ = true;
      }
      if (terminal_ && shownAny_) std::fputs("\r\033[K", stderr);
    });
  }
  ~ElapsedLine() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finished_ = true;
    }
    done_.notify_one();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  bool terminal_ = false;
  bool shownAny_ = false;
  std::thread thread_;
};

}  // namespace

int RunAlign(const AlignOptions& o) {
  ReadScoreOptions(o.input.scores, false);  // the plane before the point
  const auto [xText, yText] = SplitPair(InputField::kPointMismatch, o.at);
  const float x = ReadScore(InputField::kPointMismatch, xText);
  const float y = ReadScore(InputField::kPointGap, yText);
  std::vector<std::string> inputs;
  Computation computation(ReadInput(o.input, &inputs, true));
  std::optional<AlignmentFormat> alignmentFormat;
  if (!o.alignmentFile.empty()) {
    alignmentFormat = AlignmentFormatOfOutput("--alignment", o.alignmentFile, o.alignmentFormat);
    CheckOutputsApart({{"--alignment", o.alignmentFile}}, inputs);
    CheckCanWrite(o.alignmentFile);
  }
  computation.SetCancelFlag(InterruptFlag());
  PointResult point;
  {
    const ElapsedLine line(o.input.quiet < 1 && (o.progress || isatty(STDERR_FILENO) != 0),
                           computation.First().length, computation.Second().length);
    point = computation.AlignAt(x, y);
  }
  if (alignmentFormat) {
    const std::string text = PointAlignmentText(computation, point, *alignmentFormat);
    ThrowIfInterrupted();
    WriteFileAtomically(o.alignmentFile, text);
  }
  // The report's last line ends as every other.
  if (o.json) {
    WriteStdout(PointJsonText(point, computation.Input().scoring, StructureNames(computation)));
    return 0;
  }
  std::string text = PointReportText(computation, point) + "\r\n";
  if (o.showStructures) {
    // After the report, its lines ending as the report's.
    std::string shown = PointAnnotatedText(computation, point);
    for (size_t at = shown.find('\n'); at != std::string::npos; at = shown.find('\n', at + 2)) shown.insert(at, "\r");
    text += "\r\n" + shown;
  }
  WriteStdout(WithLineEnds(std::move(text), o.input.lineEnds));
  return 0;
}

}  // namespace zenphal::cli
