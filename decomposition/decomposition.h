#pragma once
// The parametric decomposition of a rectangle of the (mismatch, gap) score
// plane into convex polygons, one per optimal alignment, found by ray
// shooting from a witness point inside each polygon.
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "decomposition/exact_cell.h"
#include "decomposition/geometry.h"
#include "decomposition/polygon.h"
#include "decomposition/progress.h"
#include "engine/aligner.h"
#include "engine/alignment.h"

namespace zenphal {

// The ranges the search decomposes (RangeFaultOf, kMinimumRangeWidth) are
// the scoring model's checks (engine/scoring_model.h).
// The first faulty range of a rectangle, the mismatch range first, named
// without its values ("gap score range is empty or inverted; ..."), or
// nullopt. The front ends check the ranges first (computation/input.h), with
// the values written as the reports write scores.
std::optional<std::string> RectangleProblem(float mismatchFrom, float mismatchTo, float gapFrom, float gapTo);

class CDecomposition {
 public:
  // Bounds on loops that the search does not bound by itself. Hitting one
  // ends that loop, marks the run incomplete and lets the run finish.
  struct Limits {
    int boundarySteps = 10000;       // alignments met along one ray
    int directionsPerPolygon = 20000;
    int completionRounds = 1000;     // rounds of the exact check and certificate
  };

  void Init(float mismatchFrom, float mismatchTo, float gapFrom, float gapTo);
  void SetAligner(PointAligner* aligner) { aligner_ = aligner; }  // not owned
  void SetProgressFactory(ProgressFactory factory) { progressFactory_ = std::move(factory); }
  void SetLimits(Limits limits) { limits_ = limits; }
  // The search probes some points more than once. With the cache on (the
  // default), a run computes each distinct point once and hands out copies
  // of that record: the aligner's answer depends on the point alone. Off, it
  // calls Compute at every probe (for measuring the aligner alone).
  void SetProbeCache(bool on) { probeCacheOn_ = on; }

  // The whole search; replaces the polygon list. Throws InputError when the
  // rectangle is rejected by RectangleProblem or no aligner is set, Cancelled
  // (before each probe) when the aligner's cancel flag is set, and passes on
  // what the aligner throws; the polygon list is then incomplete. Cost: a few aligner calls per polygon edge.
  void Run();

  float mismatchFrom = 0.0f;
  float gapFrom = 0.0f;
  float mismatchTo = 0.0f;
  float gapTo = 0.0f;

  ParameterRectangle Rectangle() const { return {mismatchFrom, gapFrom, mismatchTo, gapTo}; }
  PointAligner* Aligner() const { return aligner_; }

  // The polygons of the last run in order of discovery (numbered from 1 in
  // the reports), each with at least three edges.
  int PolygonCount() const { return static_cast<int>(polygons_.size()); }
  const PolygonRecord& Polygon(int i) const { return *polygons_[static_cast<size_t>(i)]; }

  // Of the last run: the search's probes (aligner calls asked for; the cache
  // answers some of them), the Compute calls made, and whether a loop bound
  // was hit or no polygon was found.
  long AlignerCalls() const { return alignerCalls_; }
  long ComputeCalls() const { return computeCalls_; }
  // Whether the last run is certified: at every vertex of the exact cells of
  // the listed alignments, no unlisted alignment scores better than every
  // listed one, so every alignment that is optimal on a region of positive
  // area is listed. An uncertified run is incomplete.
  bool Certified() const { return certified_; }
  bool Incomplete() const { return incomplete_; }
  // Of the last run: the polygons that the first exploration lost and the
  // exact check found again (they follow the others in the list), and the
  // probes the certificate made.
  int RecoveredCount() const { return recoveredCount_; }
  long CertificateProbes() const { return certificateProbes_; }
  // Why the last run is incomplete, as one line for a warning; empty when
  // it is whole.
  std::string IncompleteReason() const;

 private:
  using Record = std::shared_ptr<PolygonRecord>;

  void Seed();
  void Sweep();
  void ExplorePolygon(const Record& polygon);
  void ExploreDirection(const Record& polygon, float x, float y, float d);
  // Tells the aligner the probes a direction will most likely make after
  // its first (nothing depends on it).
  void ForeseeEdgeEnds(const Record& polygon, const Ray& ray);
  // The line an edge of the polygon found at p lies on: where it ties with
  // the alignment across, or the rectangle's side at p (none across).
  ScoreLine EdgeLine(PolygonRecord& polygon, const CAlignment* across, Point p) const;
  Record FindBoundary(const Ray& ray, const Record& polygon, Point& p);
  Record NearestCrossing(const Ray& ray, const Record& polygon, Point& p);
  void AddPolygon(const Record& record);
  void MarkSpan(float a, float b, float c, PolygonRecord& polygon);
  Point Crossing(const CAlignment& a, const CAlignment& b, const Ray& ray) const;
  // Whether R, scoring scoreR, ties with the probe q, scoring f, at the
  // current point: within 0.001, or within the single-precision resolution
  // of scores as large as these.
  bool Tied(double scoreR, float f, const CAlignment& r, const CAlignment& q) const;
  // Where along the ray r stops being optimal against q, which wins at the
  // point reached: between the origin and that point, never the marker.
  Point TieAlongRay(const Ray& ray, const CAlignment& r, const CAlignment& q, Point reached) const;

  // After the first exploration: examines exactly every region the list
  // lacks and certifies the result (completion.cpp).
  void Complete();
  bool RecoverLostRegions(std::vector<Record>& examined);
  bool CheckVertices();
  bool ListFromInterior(Record record, const std::vector<ExactPoint>& cell, std::vector<Record>& examined);
  void ExploreIncomplete();
  // How finely single precision tells the largest listed scores apart.
  double ScoreResolution() const;
  void ExploreStuckDirection(PolygonRecord& polygon, float d, int edgesBefore);
  // The point's key in the probe cache and among the checked vertices: the
  // bits of its two single-precision coordinates.
  static uint64_t PointKey(float x, float y) {
    return static_cast<uint64_t>(std::bit_cast<uint32_t>(x)) << 32 | std::bit_cast<uint32_t>(y);
  }
  ExactScoring Scoring() const { return ExactScoring(aligner_->Model()); }
  void SetEdgesFromExactCell(PolygonRecord& record);
  static constexpr double kTieUlps = 4.0;
  Record ComputeAt(float x, float y);
  Record ComputeHere();

  PointAligner* aligner_ = nullptr;
  ProgressFactory progressFactory_;
  std::unique_ptr<Progress> progressDlg_;
  Limits limits_;
  // Shared: a record can be listed and held by the search at the same time.
  std::vector<Record> polygons_;
  long alignerCalls_ = 0;
  long computeCalls_ = 0;
  bool incomplete_ = false;
  bool certified_ = false;
  bool beyondResolution_ = false;
  int recoveredCount_ = 0;
  long certificateProbes_ = 0;
  bool probeCacheOn_ = true;
  // While the run completes itself: polygons in their final order so far,
  // and the cell vertices whose optimum is listed.
  bool recovering_ = false;
  std::vector<Record> completionOrder_;
  std::unordered_set<uint64_t> verifiedVertices_;
  // Counts and rows computed at each point of this run, by the bits of the
  // aligner's (clamped) scores.
  std::unordered_map<uint64_t, CAlignment> probeCache_;
};

}  // namespace zenphal
