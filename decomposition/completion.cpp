// What makes a run whole. The ray-shooting walk works in single precision
// with tolerances; a region whose witness lies on its own boundary can end
// with fewer than three edges, and an alignment optimal only in a corner the
// walk never probed can be missed. After the walk, exact rational cells of the
// listed alignments decide: a lost region of positive area is explored again
// from inside, and at every vertex of the cells the aligner's optimum is
// compared with the best listed score; an unlisted alignment that wins there
// is listed and explored, until none does. A maximum of linear functions
// exceeds another such maximum somewhere only if it does so at a vertex of
// the other's cells, so a run that passes this check lists every alignment
// that is optimal on a region of positive area.
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "decomposition/decomposition.h"
#include "decomposition/exact_cell.h"

namespace zenphal {
namespace {

std::vector<const CAlignment*> Pointers(const std::vector<std::shared_ptr<PolygonRecord>>& records) {
  std::vector<const CAlignment*> out;
  out.reserve(records.size());
  for (const auto& r : records) out.push_back(r.get());
  return out;
}

void ResetPolygonState(PolygonRecord& r) {
  r.edges.clear();
  r.openBounds.clear();
  r.openAngle = kTwoPi;
  r.sideFlags = {};
}

bool Contains(const std::vector<std::shared_ptr<PolygonRecord>>& records, const PolygonRecord* r) {
  return std::any_of(records.begin(), records.end(), [r](const auto& x) { return x.get() == r; });
}

}  // namespace

void CDecomposition::Complete() {
  // The polygons the walk found whole keep their numbers and order; what the
  // check recovers follows, in the order found.
  completionOrder_.clear();
  for (const Record& r : polygons_) {
    if (r->EdgeCount() >= 3) completionOrder_.push_back(r);
  }
  const size_t foundFirst = completionOrder_.size();
  recovering_ = true;
  struct Flag {
    bool& flag;
    ~Flag() { flag = false; }
  } recovering{recovering_};

  std::vector<Record> examined;
  verifiedVertices_.clear();
  bool whole = false;
  for (int round = 0; round < limits_.completionRounds; ++round) {
    bool changed = RecoverLostRegions(examined);
    if (!changed) changed = CheckVertices();
    if (!changed) {
      whole = true;
      break;
    }
    ExploreIncomplete();
    // A region too thin for the walk's tolerances: its exact cell is its polygon.
    for (const Record& r : examined) {
      if (r->EdgeCount() < 3) SetEdgesFromExactCell(*r);
    }
  }
  // The check compares exact scores with the aligner's optimum, which is
  // computed in single precision: where the scores are so large that their
  // rounding is not small, an alignment better by less than that rounding
  // can be missed, so nothing is certified.
  // Regions thinner than the search's own tolerance, or than a thousandth of
  // the rectangle, are below what a decomposition resolves anyway.
  const double side = std::min(static_cast<double>(mismatchTo) - mismatchFrom, static_cast<double>(gapTo) - gapFrom);
  beyondResolution_ = ScoreResolution() > std::max(static_cast<double>(kTolerance), 1e-3 * side);
  certified_ = whole && !beyondResolution_;
  if (!certified_) incomplete_ = true;

  std::vector<Record> final;
  const auto take = [&final](const Record& r) {
    if (r->EdgeCount() >= 3 && !Contains(final, r.get())) final.push_back(r);
  };
  for (const Record& r : completionOrder_) take(r);
  for (const Record& r : polygons_) take(r);
  recoveredCount_ = static_cast<int>(final.size() - std::min(final.size(), foundFirst));
  polygons_ = std::move(final);
  completionOrder_.clear();
  verifiedVertices_.clear();
}

bool CDecomposition::RecoverLostRegions(std::vector<Record>& examined) {
  const ExactScoring scoring = Scoring();
  const auto all = Pointers(polygons_);  // the list changes only once a region is listed
  for (size_t i = 0; i < polygons_.size(); ++i) {
    const Record record = polygons_[i];
    if (record->EdgeCount() >= 3 || Contains(examined, record.get())) continue;
    const ExactPolygon cell = ExactCell(*record, all, scoring, Rectangle());
    if (sgn(Area(cell)) <= 0) continue;  // optimal on a segment or a point only
    if (ListFromInterior(record, cell, examined)) return true;
  }
  return false;
}

bool CDecomposition::CheckVertices() {
  const ExactScoring scoring = Scoring();
  const auto all = Pointers(polygons_);
  for (size_t i = 0; i < all.size(); ++i) {
    const ExactPolygon cell = ExactCell(*all[i], all, scoring, Rectangle());
    if (sgn(Area(cell)) <= 0) continue;
    for (const ExactPoint& vertex : cell) {
      const Point p = ToFloatPoint(vertex);
      const uint64_t key = PointKey(p.x, p.y);
      // The list only grows, so a vertex once passed stays passed.
      if (!verifiedVertices_.insert(key).second) continue;
      ++certificateProbes_;
      Record probe = ComputeAt(p.x, p.y);
      const bool listed = std::any_of(all.begin(), all.end(), [&](const CAlignment* r) { return r->SameAlignment(*probe); });
      if (listed) continue;
      const mpq_class x(p.x), y(p.y);
      const mpq_class probeScore = scoring.ScoreAt(*probe, x, y);
      const bool beaten = std::any_of(all.begin(), all.end(),
                                      [&](const CAlignment* r) { return scoring.ScoreAt(*r, x, y) >= probeScore; });
      if (beaten) continue;
      // An unlisted alignment is better than every listed one here.
      verifiedVertices_.erase(key);
      std::vector<Record> none;
      const ExactPolygon probeCell = ExactCell(*probe, all, scoring, Rectangle());
      ListFromInterior(probe, probeCell, none);
      return true;
    }
  }
  return false;
}

bool CDecomposition::ListFromInterior(Record record, const ExactPolygon& cell, std::vector<Record>& examined) {
  const ExactScoring scoring = Scoring();
  const Point c = ToFloatPoint(Centroid(cell));
  const Record probe = ComputeAt(c.x, c.y);
  const mpq_class x(c.x), y(c.y);
  const bool listed = Contains(polygons_, record.get());
  if (probe->SameAlignment(*record) || scoring.ScoreAt(*probe, x, y) <= scoring.ScoreAt(*record, x, y)) {
    // Optimal at the centroid: explore it again from there.
    ResetPolygonState(*record);
    record->SetWitness(c.x, c.y);
    if (listed) {
      completionOrder_.push_back(record);
    } else {
      AddPolygon(record);
    }
    examined.push_back(record);
    return true;
  }
  const bool probeListed =
      std::any_of(polygons_.begin(), polygons_.end(), [&](const Record& r) { return r->SameAlignment(*probe); });
  if (!probeListed) {
    // Something unlisted is better still: list that, from this point.
    probe->SetWitness(c.x, c.y);
    AddPolygon(probe);
    return true;
  }
  // The centroid of a cell this thin rounds outside it: the cell itself is
  // the polygon.
  if (!listed) AddPolygon(record);
  SetEdgesFromExactCell(*record);
  if (listed) completionOrder_.push_back(record);
  examined.push_back(record);
  return true;
}

double CDecomposition::ScoreResolution() const {
  // The largest score any listed alignment reaches in the rectangle, summed
  // by magnitude, and four units of single precision's last place there.
  // The scores at the rectangle's upper right corner are the largest.
  const PointScores s = aligner_->Model().At(mismatchTo, gapTo);
  double largest = 0.0;
  for (const Record& r : polygons_) largest = std::max(largest, ScoreMagnitude(*r, s));
  const float f = static_cast<float>(largest);
  return 4.0 * (static_cast<double>(std::nextafter(f, std::numeric_limits<float>::infinity())) - f);
}

void CDecomposition::ExploreIncomplete() {
  for (size_t i = 0; i < polygons_.size(); ++i) {
    const Record polygon = polygons_[i];
    if (!polygon->IsComplete()) ExplorePolygon(polygon);
  }
}

void CDecomposition::SetEdgesFromExactCell(PolygonRecord& record) {
  const ExactScoring scoring = Scoring();
  const auto all = Pointers(polygons_);
  const ExactPolygon cell = ExactCell(record, all, scoring, Rectangle());
  ResetPolygonState(record);
  record.openAngle = 0.0f;  // nothing left to explore
  if (sgn(Area(cell)) <= 0) return;
  const Point c = ToFloatPoint(Centroid(cell));
  record.SetWitness(c.x, c.y);
  const ParameterRectangle r = Rectangle();
  for (size_t i = 0; i < cell.size(); ++i) {
    const Point p = ToFloatPoint(cell[i]);
    const Point q = ToFloatPoint(cell[(i + 1) % cell.size()]);
    if (p.x == q.x && p.y == q.y) continue;
    if (p.x == q.x && p.x == r.mismatchFrom) record.sideFlags[kLeftSide] = 1;
    if (p.x == q.x && p.x == r.mismatchTo) record.sideFlags[kRightSide] = 1;
    if (p.y == q.y && p.y == r.gapFrom) record.sideFlags[kBottomSide] = 1;
    if (p.y == q.y && p.y == r.gapTo) record.sideFlags[kTopSide] = 1;
    record.AddEdge(p.x, p.y, q.x, q.y);
  }
}

}  // namespace zenphal
