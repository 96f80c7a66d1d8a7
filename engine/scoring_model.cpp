#include "engine/scoring_model.h"

#include <algorithm>
#include <cmath>

namespace zenphal {

const char* ScoreKindName(ScoreKind kind) {
  switch (kind) {
    case ScoreKind::kMatch: return "match";
    case ScoreKind::kMismatch: return "mismatch";
    case ScoreKind::kIndel: return "indel";
    case ScoreKind::kGap: return "gap";
  }
  return "score";
}

std::optional<ScoreKind> ScoreKindNamed(std::string_view name) {
  for (const ScoreKind kind : kScoreKinds) {
    if (name == ScoreKindName(kind)) return kind;
  }
  return std::nullopt;
}

const char* AlignmentModeName(AlignmentMode mode) {
  switch (mode) {
    case AlignmentMode::kGlobal: return "global";
    case AlignmentMode::kEndFree: return "end-free";
  }
  return "mode";
}

std::optional<AlignmentMode> AlignmentModeNamed(std::string_view name) {
  for (const AlignmentMode mode : kAlignmentModes) {
    if (name == AlignmentModeName(mode)) return mode;
  }
  return std::nullopt;
}

float PointScores::Of(ScoreKind kind) const {
  switch (kind) {
    case ScoreKind::kMatch: return match;
    case ScoreKind::kMismatch: return mismatch;
    case ScoreKind::kIndel: return indel;
    case ScoreKind::kGap: return gap;
  }
  return 0.0f;
}

float& PointScores::Of(ScoreKind kind) {
  switch (kind) {
    case ScoreKind::kMatch: return match;
    case ScoreKind::kMismatch: return mismatch;
    case ScoreKind::kIndel: return indel;
    case ScoreKind::kGap: break;
  }
  return gap;
}

int CountOf(const CAlignment& r, ScoreKind kind) {
  switch (kind) {
    case ScoreKind::kMatch: return r.matchCount;
    case ScoreKind::kMismatch: return r.mismatchCount;
    case ScoreKind::kIndel: return r.indelCount;
    case ScoreKind::kGap: return r.gapCount;
  }
  return 0;
}

namespace {

// Matches add to a score; everything else costs.
bool Adds(ScoreKind kind) { return kind == ScoreKind::kMatch; }

// The part of score(a) - score(b) that the fixed scores make, their terms in
// kind order, each a count difference (a float) times the score in double
// precision: on the mismatch x gap plane dM * match - dI * indel.
double FixedScoreDifference(const ScoringModel& m, const CAlignment& a, const CAlignment& b) {
  double sum = 0.0;
  bool first = true;
  for (const ScoreKind kind : kScoreKinds) {
    if (m.plane.Spans(kind)) continue;
    const float d = static_cast<float>(CountOf(a, kind) - CountOf(b, kind));
    const double term = static_cast<double>(d) * m.fixed.Of(kind);
    if (first) {
      sum = Adds(kind) ? term : -term;
      first = false;
    } else {
      sum = Adds(kind) ? sum + term : sum - term;
    }
  }
  return sum;
}

}  // namespace

int SignedCount(const CAlignment& record, ScoreKind kind) {
  return Adds(kind) ? CountOf(record, kind) : -CountOf(record, kind);
}

double ScoreOf(const CAlignment& r, const PointScores& s) {
  // The first term as it is, then each added or taken away in turn: on every
  // plane match*M - mismatch*X - indel*I - gap*G.
  double sum = 0.0;
  bool first = true;
  for (const ScoreKind kind : kScoreKinds) {
    const double term = static_cast<double>(s.Of(kind)) * CountOf(r, kind);
    if (first) {
      sum = Adds(kind) ? term : -term;
      first = false;
    } else {
      sum = Adds(kind) ? sum + term : sum - term;
    }
  }
  return sum;
}

double ScoreMagnitude(const CAlignment& r, const PointScores& s, double start) {
  double sum = start;
  for (const ScoreKind kind : kScoreKinds) sum += std::fabs(static_cast<double>(s.Of(kind)) * CountOf(r, kind));
  return sum;
}

double ScoreDifferenceMagnitude(const CAlignment& a, const CAlignment& b, const PointScores& s, double start) {
  double sum = start;
  for (const ScoreKind kind : kScoreKinds) {
    sum += std::fabs(static_cast<double>(s.Of(kind)) * (CountOf(a, kind) - CountOf(b, kind)));
  }
  return sum;
}

PointScores ScoringModel::At(float px, float py) const {
  PointScores s = fixed;
  s.Of(plane.x) = px;
  s.Of(plane.y) = py;
  return s;
}

float ScoringModel::Largest(ScoreKind kind) const {
  if (kind == plane.x) return x.to;
  if (kind == plane.y) return y.to;
  return fixed.Of(kind);
}

void ScoringModel::EqualScoreLine(ScoreLine& line, const CAlignment& a, const CAlignment& b) const {
  // score(a) - score(b) = K - u x - v y, with u and v the differences of the
  // plane's scores' costs (on the mismatch x gap plane dX and dG).
  const float u = static_cast<float>(-(XSlope(a) - XSlope(b)));
  const float v = static_cast<float>(-(YSlope(a) - YSlope(b)));
  const double constantPart = FixedScoreDifference(*this, a, b);
  if (v == 0.0f) {
    line.vertical = true;
    line.xValue = static_cast<float>(constantPart / u);
  } else {
    line.vertical = false;
    const double inverse = 1.0 / v;
    line.slope = static_cast<float>((u * -1.0) * inverse);
    line.intercept = static_cast<float>(constantPart * inverse);
  }
}

double ScoringModel::ScoreDifferenceAt(const CAlignment& a, const CAlignment& b, double px, double py) const {
  const double dx = XSlope(a) - XSlope(b), dy = YSlope(a) - YSlope(b);
  return FixedScoreDifference(*this, a, b) + dx * px + dy * py;
}

RangeFault RangeFaultOf(float from, float to) {
  if (!std::isfinite(from) || !std::isfinite(to)) return RangeFault::kNotFinite;
  if (from < 0.0f || to < 0.0f) return RangeFault::kBelowZero;
  if (!(from < to)) return RangeFault::kEmptyOrInverted;
  // The search tells points and angles apart only to 0.001; on narrower
  // strips its polygons lose edges and it finds too few of them, or none.
  // 0.008 was the narrowest width at which every tried pair still came out
  // whole; 0.01 leaves a margin.
  // Typed widths of 0.01 lose a little in single precision (1.01f - 1.0f is
  // 0.00999999): they count as 0.01.
  const double slack = 1e-6 * std::max(1.0, std::fabs(static_cast<double>(to)));
  if (static_cast<double>(to) - from + slack < kMinimumRangeWidth) return RangeFault::kTooNarrow;
  return RangeFault::kNone;
}

const char* RangeFaultReason(RangeFault fault) {
  switch (fault) {
    case RangeFault::kNone: return "can be decomposed";
    case RangeFault::kNotFinite: return "is not finite";
    case RangeFault::kBelowZero: return "reaches below 0; scores must be 0 or more";
    case RangeFault::kEmptyOrInverted: return "is empty or inverted; the lower end must be below the upper end";
    case RangeFault::kTooNarrow:
      return "is narrower than 0.01; the search tells scores apart only to 0.001 and cannot decompose so narrow a "
             "strip";
  }
  return "cannot be decomposed";
}

std::optional<ModelFault> FirstFault(const ScoringModel& model) {
  if (model.plane.x == model.plane.y) return ModelFault{ModelFault::What::kPlane, model.plane.x};
  if (const RangeFault f = RangeFaultOf(model.x.from, model.x.to); f != RangeFault::kNone) {
    return ModelFault{ModelFault::What::kRange, model.plane.x, f};
  }
  if (const RangeFault f = RangeFaultOf(model.y.from, model.y.to); f != RangeFault::kNone) {
    return ModelFault{ModelFault::What::kRange, model.plane.y, f};
  }
  return std::nullopt;
}

}  // namespace zenphal
