// zenphal-measure: one measurement of the fast aligner on a real pair of
// bench/data, for runs on a busy machine where Google Benchmark's repeated
// iterations cost too much. Prints wall and processor seconds of the
// construction and of each step, and the cells filled (exact), so that runs
// can be compared by work done as well as by time.
//
//   zenphal-measure PAIR compute [X Y] [THREADS]     one Compute on a new aligner
//   zenphal-measure PAIR decompose [TO] [THREADS] [X,Y]
//                                                    the decomposition of [0, TO]^2 of the
//                                                    plane X x Y (default mismatch,gap; the
//                                                    other scores fixed: match 1, mismatch 1,
//                                                    indel 0.5, gap 1)
//   zenphal-measure PAIR check [X Y]                 one Compute against the reference
//
// A last word end-free measures end-free alignments (--ends free).
//
// PAIR is a file stem of bench/data (trna, ssu, plant-srp, ...); THREADS 0
// lets the aligner choose.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "bench_pairs.h"
#include "decomposition/decomposition.h"
#include "real_pairs.h"

namespace zenphal::bench {
namespace {

struct Clock {
  std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
  double cpu = Cpu();
  double lastWall = 0.0;
  static double Cpu() { return ProcessSeconds(); }
  void Report(const char* what) {
    const auto now = std::chrono::steady_clock::now();
    const double cpuNow = Cpu();
    lastWall = std::chrono::duration<double>(now - wall).count();
    std::printf("%-12s wall %8.3f s  cpu %8.3f s\n", what, lastWall, cpuNow - cpu);
    wall = now;
    cpu = cpuNow;
  }
};

// "indel,gap" as a model on that plane; nullopt for anything else.
std::optional<ScoringModel> ModelOnPlane(const std::string& text) {
  const size_t comma = text.find(',');
  if (comma == std::string::npos) return std::nullopt;
  const auto x = ScoreKindNamed(text.substr(0, comma)), y = ScoreKindNamed(text.substr(comma + 1));
  if (!x || !y || *x == *y) return std::nullopt;
  ScoringModel model;
  model.plane = Plane{*x, *y};
  model.fixed = PointScores{.match = 1.0f, .indel = 0.5f, .mismatch = 1.0f, .gap = 1.0f};
  model.fixed.Of(*x) = model.fixed.Of(*y) = 0.0f;
  return model;
}

int Main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: zenphal-measure PAIR compute|decompose|check [args]\n");
    return 2;
  }
  ScoringModel model = ScoringModel::WithMatchAndIndel(1.0f, 0.5f);
  if (argc > 3 && std::string(argv[argc - 1]) == "end-free") {
    model.mode = AlignmentMode::kEndFree;
    --argc;
  }
  const std::string mode = argv[2];
  const auto [a, b] = LoadRealPair(argv[1]);
  std::printf("%s: %d x %d bases, %d x %d pairs, full cells per Compute %.0f\n", argv[1], a.length, b.length,
              a.pairCount, b.pairCount, CellsPerCompute(a, b));
  const auto arg = [&](int n, double otherwise) { return argc > n ? std::atof(argv[n]) : otherwise; };
  Clock clock;
  if (mode == "compute" || mode == "check") {
    const float x = static_cast<float>(arg(3, 1.0)), y = static_cast<float>(arg(4, 1.0));
    CAligner aligner(a, b, model);
    aligner.SetThreadCount(static_cast<int>(arg(5, 0)));
    clock.Report("construct");
    aligner.SetPoint(x, y);
    CAlignment record;
    aligner.Compute(record);
    clock.Report("compute");
    std::printf("cells %.0f threads %d counts %d/%d/%d/%d/%d/%d/%d\n", aligner.LastComputeCells(),
                aligner.ActiveThreads(), record.matchCount, record.mismatchCount, record.indelCount, record.gapCount,
                record.pairMatchCount, record.pairMismatchCount, record.pairIndelCount);
    if (mode == "check") {
      CReferenceAligner reference(a, b, model);
      reference.SetPoint(x, y);
      CAlignment expected;
      reference.Compute(expected);
      clock.Report("reference");
      const bool same = expected.rows.topRow == record.rows.topRow &&
                        expected.rows.bottomRow == record.rows.bottomRow &&
                        expected.matchCount == record.matchCount && expected.gapCount == record.gapCount &&
                        expected.ends == record.ends;
      std::printf("%s\n", same ? "identical" : "DIFFERENT");
      return same ? 0 : 1;
    }
  } else if (mode == "decompose") {
    const float to = static_cast<float>(arg(3, 2.0));
    if (argc > 5) {
      const std::optional<ScoringModel> onPlane = ModelOnPlane(argv[5]);
      if (!onPlane) {
        std::fprintf(stderr, "zenphal-measure: %s: not a plane (two of match, mismatch, indel, gap: indel,gap)\n",
                     argv[5]);
        return 2;
      }
      const AlignmentMode ends = model.mode;
      model = *onPlane;
      model.mode = ends;
    }
    CAligner aligner(a, b, model);
    aligner.SetThreadCount(static_cast<int>(arg(4, 0)));
    clock.Report("construct");
    CellCounter counter(aligner);
    const double cpuBefore = clock.cpu, mainBefore = ThreadSeconds();
    CDecomposition d;
    d.Init(0.0f, to, 0.0f, to);
    d.SetAligner(&counter);
    d.SetProbeCache(true);
    d.Run();
    clock.Report("decompose");
    std::printf("cells %.0f probes %ld computes %ld polygons %ld threads %d%s\n", counter.cells, d.AlignerCalls(),
                d.ComputeCalls(), static_cast<long>(d.PolygonCount()), aligner.ActiveThreads(),
                d.Certified() ? " certified" : "");
    const double others = (clock.cpu - cpuBefore) - (ThreadSeconds() - mainBefore);
    std::printf("other threads %.3f s: the second core busy %.0f%% of the wall time\n", others,
                100.0 * others / clock.lastWall);
  }
  return 0;
}

}  // namespace
}  // namespace zenphal::bench

int main(int argc, char** argv) { return zenphal::bench::Main(argc, argv); }
