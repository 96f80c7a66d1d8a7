// The ray-shooting search. Every polygon is explored from its witness point:
// a ray in an unexplored direction finds where the polygon's alignment stops
// being optimal, the alignment across and their equal-score line; walking that
// line both ways gives the edge, whose fan of directions is then explored.
// The order of probes and of discovered polygons is part of the output.
#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "decomposition/decomposition.h"
#include "engine/errors.h"

namespace zenphal {

void CDecomposition::Init(float mismatchFrom_, float mismatchTo_, float gapFrom_, float gapTo_) {
  mismatchFrom = mismatchFrom_;
  mismatchTo = mismatchTo_;
  gapFrom = gapFrom_;
  gapTo = gapTo_;
}

namespace {

// The directions of a polygon not yet explored, to tell whether exploring
// one direction changed them.
struct OpenDirections {
  std::vector<float> bounds;
  float angle;
  explicit OpenDirections(const PolygonRecord& r) : bounds(r.openBounds), angle(r.openAngle) {}
  bool Unchanged(const PolygonRecord& r) const { return r.openAngle == angle && r.openBounds == bounds; }
};

// Ends the progress display however the run ends.
struct ProgressScope {
  std::unique_ptr<Progress>& progress;
  ~ProgressScope() {
    if (progress) progress->End();
    progress.reset();
  }
};

}  // namespace

void CDecomposition::Run() {
  if (aligner_ == nullptr) throw InputError("no aligner set for the decomposition");
  if (auto problem = RectangleProblem(mismatchFrom, mismatchTo, gapFrom, gapTo)) throw InputError(*problem);
  polygons_.clear();
  alignerCalls_ = 0;
  computeCalls_ = 0;
  incomplete_ = false;
  certified_ = false;
  beyondResolution_ = false;
  recoveredCount_ = 0;
  certificateProbes_ = 0;
  probeCache_.clear();
  progressDlg_ = progressFactory_ ? progressFactory_() : nullptr;
  ProgressScope scope{progressDlg_};
  if (progressDlg_) progressDlg_->Show();
  aligner_->ExpectRegion(mismatchFrom, mismatchTo, gapFrom, gapTo);
  struct CacheScope {
    std::unordered_map<uint64_t, CAlignment>& cache;
    PointAligner& aligner;
    ~CacheScope() {
      std::unordered_map<uint64_t, CAlignment>().swap(cache);
      aligner.Foresee({});
    }
  } cacheScope{probeCache_, *aligner_};
  Seed();
  Sweep();
  Complete();
  // Some alignment is optimal at every point, so an empty list is never the
  // whole answer (scores in the millions leave the search unable to tell
  // nearby points apart).
  if (polygons_.empty()) incomplete_ = true;
}

std::string CDecomposition::IncompleteReason() const {
  if (!incomplete_) return {};
  if (polygons_.empty()) {
    return "the search found no polygon; the decomposition is incomplete (scores this large may be beyond the "
           "search's resolution)";
  }
  if (beyondResolution_) {
    return "scores this large are beyond single precision's resolution on this rectangle, so the decomposition "
           "cannot be checked; alignments optimal somewhere may be missing (divide every score and range by the "
           "same number)";
  }
  if (!certified_) {
    return "the exact check of the decomposition did not finish; alignments optimal somewhere may be missing";
  }
  return "the search hit one of its loop bounds; the decomposition may be incomplete";
}

CDecomposition::Record CDecomposition::ComputeHere() {
  // Between probes is where a run can stop at once.
  ThrowIfCancelled(aligner_->GetCancelFlag());
  ++alignerCalls_;
  if (progressDlg_) progressDlg_->Probed(alignerCalls_, static_cast<int>(polygons_.size()));
  if (!probeCacheOn_) {
    auto record = std::make_shared<PolygonRecord>();
    aligner_->Compute(*record);
    ++computeCalls_;
    return record;
  }
  const uint64_t key = PointKey(aligner_->X(), aligner_->Y());
  auto [slot, isNew] = probeCache_.try_emplace(key);
  CAlignment& known = slot->second;
  if (isNew) {
    try {
      aligner_->Compute(known);
    } catch (...) {
      probeCache_.erase(slot);
      throw;
    }
    ++computeCalls_;
  }
  // A fresh polygon of the counts and rows: the polygon fields belong to
  // each record.
  return std::make_shared<PolygonRecord>(known);
}

CDecomposition::Record CDecomposition::ComputeAt(float x, float y) {
  aligner_->SetPoint(x, y);
  return ComputeHere();
}

void CDecomposition::Seed() {
  const Point C{static_cast<float>((static_cast<double>(mismatchFrom) + mismatchTo) * 0.5),
                static_cast<float>((static_cast<double>(gapFrom) + gapTo) * 0.5)};
  Point P = kNoPoint;
  Record r = ComputeAt(C.x, C.y);
  const Record s = FindBoundary(Ray{C.x, C.y, 0.0f}, r, P);
  // The centre lies on the boundary and its polygon extends to the left: the
  // polygon across becomes the first one.
  if (Near(P, C) && s) {
    AddPolygon(s);
    ExplorePolygon(s);
    return;
  }
  const Point M{static_cast<float>((static_cast<double>(P.x) + C.x) * 0.5),
                static_cast<float>((static_cast<double>(P.y) + C.y) * 0.5)};
  P = kNoPoint;
  const Record s2 = FindBoundary(Ray{M.x, M.y, kHalfPi}, r, P);
  if (Near(P, M) && s2) {
    r = s2;
    r->SetWitness(P.x, P.y);
  } else {
    r->SetWitness(C.x, C.y);
  }
  ExplorePolygon(r);
  AddPolygon(r);
}

void CDecomposition::Sweep() {
  for (size_t i = 0; i < polygons_.size(); ++i) {
    const Record polygon = polygons_[i];
    if (!polygon->IsComplete()) ExplorePolygon(polygon);
    const size_t n = polygons_.size();
    if (progressDlg_) progressDlg_->SetPosition(static_cast<int>(i * 100 / n), static_cast<int>(n));
  }
}

void CDecomposition::ExplorePolygon(const Record& R) {
  int directions = 0;
  while (!R->IsComplete()) {
    const float d = R->NextAngle();
    if (d == -1.0f) return;
    if (++directions > limits_.directionsPerPolygon) {
      incomplete_ = true;
      R->openBounds.clear();
      R->openAngle = 0.0f;
      return;
    }
    const Point W = R->Witness();
    const OpenDirections before(*R);
    const int edgesBefore = R->EdgeCount();
    ExploreDirection(R, W.x, W.y, d);
    if (before.Unchanged(*R)) {
      // Nothing was explored, so the same ray would be shot again forever.
      ExploreStuckDirection(*R, d, edgesBefore);
    }
  }
}

void CDecomposition::ExploreStuckDirection(PolygonRecord& R, float d, int edgesBefore) {
  // The witness lies within the tolerance of the edge the ray met, where the
  // tolerant angles of the fan collapse (two of them read as vertical). The
  // fan's true angles cover d.
  if (R.EdgeCount() > edgesBefore) {
    const OpenDirections before(R);
    const Edge& e = R.edges.back();
    const Point W = R.Witness();
    MarkSpan(TrueDirectionAngle(W, Point{e.x1, e.y1}), TrueDirectionAngle(W, Point{e.x2, e.y2}), d, R);
    if (!before.Unchanged(R)) return;
  }
  // Still nothing: give up this one direction.
  const float lo = std::max(0.0f, static_cast<float>(static_cast<double>(d) - 0.0004));
  const float hi = std::min(kTwoPi, static_cast<float>(static_cast<double>(d) + 0.0004));
  R.MarkExplored(lo, hi);
}

ScoreLine CDecomposition::EdgeLine(PolygonRecord& R, const CAlignment* across, Point p) const {
  ScoreLine line;
  if (across != nullptr) {
    aligner_->EqualScoreLine(line, R, *across);
  } else {
    line = SideLine(Rectangle(), p, R.SideFlags());
  }
  return line;
}

void CDecomposition::ForeseeEdgeEnds(const Record& R, const Ray& ray) {
  if (!probeCacheOn_) return;
  // Most often the alignment at the first crossing ties with R there: the
  // edge then lies on their equal-score line (or the rectangle's side), and
  // the next two probes are where that line meets the next crossings.
  Point P = kNoPoint;
  const Record N = NearestCrossing(ray, R, P);
  const float theta = LineAngle(EdgeLine(*R, N.get(), P));
  std::vector<Point> ends;
  for (const float angle : {theta, static_cast<float>(static_cast<double>(theta) + kPi)}) {
    Point end = kNoPoint;
    NearestCrossing(Ray{P.x, P.y, angle}, R, end);
    const Point at = PointAligner::Clamped(end);
    if (!probeCache_.contains(PointKey(at.x, at.y))) ends.push_back(end);
  }
  aligner_->Foresee(ends);
}

void CDecomposition::ExploreDirection(const Record& R, float x, float y, float d) {
  Point P0 = kNoPoint, P1 = kNoPoint, P2 = kNoPoint;
  const Point W = R->Witness();
  ForeseeEdgeEnds(R, Ray{x, y, d});
  const Record N = FindBoundary(Ray{x, y, d}, R, P0);
  const ScoreLine L = EdgeLine(*R, N.get(), P0);
  const float theta = LineAngle(L);
  const float thetaOpposite = static_cast<float>(static_cast<double>(theta) + kPi);
  FindBoundary(Ray{P0.x, P0.y, theta}, R, P1);
  FindBoundary(Ray{P0.x, P0.y, thetaOpposite}, R, P2);

  const auto recordEdge = [&] {
    const int side = SideOf(Rectangle(), L);
    if (side != kNoSide) R->SideFlags()[static_cast<size_t>(side)] = 1;
    R->AddEdge(P1.x, P1.y, P2.x, P2.y);
  };
  const bool alongEdge = WithinTolerance(d, theta) || WithinTolerance(d, thetaOpposite);
  if (Near(P1, P2)) {
    // The edge has no length.
    if (Near(P0, W) && !alongEdge) {
      MarkSpan(theta, thetaOpposite, d, *R);
    } else {
      R->SplitAt(d);
    }
  } else if (Near(P0, W)) {
    // The witness lies on this edge: the half-plane on d's side is explored.
    if (alongEdge) {
      R->SplitAt(d);
    } else {
      recordEdge();
      MarkSpan(theta, thetaOpposite, d, *R);
    }
  } else if (Near(P0, P1) || Near(P0, P2)) {
    R->SplitAt(d);  // the ray met a corner
  } else {
    recordEdge();
    MarkSpan(DirectionAngle(W, P1), DirectionAngle(W, P2), DirectionAngle(W, P0), *R);
  }
}

void CDecomposition::MarkSpan(float a, float b, float c, PolygonRecord& R) {
  const float lo = a < b ? a : b;
  const float hi = a > b ? a : b;
  if (lo <= c && c <= hi) {
    R.MarkExplored(lo, c);
    R.MarkExplored(c, hi);
  } else {
    // The fan wraps through direction 0.
    R.MarkExplored(0.0f, lo);
    R.MarkExplored(hi, kTwoPi);
  }
}

CDecomposition::Record CDecomposition::FindBoundary(const Ray& ray, const Record& R, Point& P) {
  const Point origin{ray.x, ray.y};
  Record res = NearestCrossing(ray, R, P);
  Record q = ComputeAt(P.x, P.y);
  float f = static_cast<float>(aligner_->ScoreOf(*q));
  int steps = 0;
  while (!Tied(aligner_->ScoreOf(*R), f, *R, *q)) {
    if (++steps > limits_.boundarySteps) {
      incomplete_ = true;
      break;
    }
    // q beats R at P: list it, then move to where the two score equally.
    q->SetWitness(P.x, P.y);
    AddPolygon(q);
    res = q;
    const Point next = Crossing(*R, *q, ray);
    if (next.HasMarkerCoordinate() || !(Distance(origin, next) < Distance(origin, P))) {
      // No crossing ahead (the tie lies behind the origin, or the ray runs
      // along it), or no progress towards the origin (an origin outside the
      // rectangle, where the aligner answers for the clamped point, can make
      // two crossings alternate): the ray ends here, never at the marker.
      P = TieAlongRay(ray, *R, *q, P);
      break;
    }
    P = next;
    aligner_->SetPoint(P.x, P.y);
    q = ComputeHere();
    f = static_cast<float>(aligner_->ScoreOf(*q));
  }
  return res;
}

bool CDecomposition::Tied(double scoreR, float f, const CAlignment& r, const CAlignment& q) const {
  const double difference = std::fabs(scoreR - static_cast<double>(f));
  if (difference <= static_cast<double>(kTolerance)) return true;
  // Large scores: a tie is what single precision cannot tell apart. The
  // probe's score is held as a float, and the point lies on the two
  // alignments' equal-score line only to the rounding of its coordinates and
  // of the line's coefficients; both errors scale with these magnitudes.
  const double magnitude = ScoreDifferenceMagnitude(r, q, aligner_->Scores(), std::fabs(static_cast<double>(f)));
  constexpr double kFloatEpsilon = 1.0 / (1 << 23);
  return difference <= kTieUlps * kFloatEpsilon * magnitude;
}

Point CDecomposition::TieAlongRay(const Ray& ray, const CAlignment& r, const CAlignment& q, Point reached) const {
  // Along the ray, score(r) - score(q) = d0 + t * slope: r is optimal at the
  // origin (t = 0), q wins at the point reached. The tie is at -d0 / slope,
  // kept between the two; behind the origin, or with the two scoring in
  // parallel, the boundary is the origin itself.
  const Point origin{ray.x, ray.y};
  const double ux = std::cos(static_cast<double>(ray.angle)), uy = std::sin(static_cast<double>(ray.angle));
  const ScoringModel& model = aligner_->Model();
  const double d0 = model.ScoreDifferenceAt(r, q, ray.x, ray.y);
  const double dx = model.XSlope(r) - model.XSlope(q), dy = model.YSlope(r) - model.YSlope(q);
  const double slope = dx * ux + dy * uy;
  const double reachedT = static_cast<double>(Distance(origin, reached));
  if (slope >= 0.0 || d0 <= 0.0) return origin;
  const double t = std::min(-d0 / slope, reachedT);
  return Point{static_cast<float>(ray.x + t * ux), static_cast<float>(ray.y + t * uy)};
}

CDecomposition::Record CDecomposition::NearestCrossing(const Ray& ray, const Record& R, Point& P) {
  float best = 10000.0f;
  Record found;
  const Point origin{ray.x, ray.y};
  for (const Record& T : polygons_) {
    if (T->SameAlignment(*R)) continue;
    const Point X = Crossing(*R, *T, ray);
    if (X.HasMarkerCoordinate()) continue;
    const float dist = Distance(origin, X);
    if (dist <= kTolerance) continue;
    if (dist < best) {
      best = dist;
      P = X;
      found = T;
    }
  }
  if (found) return found;
  P = RayExit(Rectangle(), ray);
  // A ray that leaves through no side (its origin lies outside, or it points
  // out at a corner) is spent where it starts.
  if (P.HasMarkerCoordinate()) P = origin;
  return nullptr;
}

void CDecomposition::AddPolygon(const Record& T) {
  for (const Record& listed : polygons_) {
    if (listed->SameAlignment(*T)) return;
  }
  polygons_.push_back(T);
  if (recovering_) completionOrder_.push_back(T);
}

Point CDecomposition::Crossing(const CAlignment& a, const CAlignment& b, const Ray& ray) const {
  // Alignments that score in parallel (on the default plane: equal mismatch
  // and gap counts) never tie on any line.
  if (aligner_->Model().InParallel(a, b)) return kNoPoint;
  ScoreLine line;
  aligner_->EqualScoreLine(line, a, b);
  return CrossingOfLine(Rectangle(), line, ray);
}

}  // namespace zenphal
