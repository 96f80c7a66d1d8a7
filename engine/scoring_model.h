#pragma once
// The scoring model of a computation, as one value: the four scores of an
// alignment (match, mismatch, indel, gap), which two of them span the
// parameter plane (x, then y) and over which ranges, the fixed values of the
// other two, and the alignment mode. Its defaults and its checks live here,
// once; the computation's input, the stored forms and every front end are
// derived from it.
//
// An alignment's score is a pure function of its counts and a point of the
// model's plane:
//   score = match * M - mismatch * X - indel * I - gap * G,
// with the two scores that span the plane taken from the point and the other
// two from the model. Everything that compares alignments by their scores
// (the score, the equal-score line, the preference among alignments that tie
// at a point) reads the plane through the model, never fields named after two
// of the scores.
#include <optional>
#include <string_view>

#include "engine/alignment.h"

namespace zenphal {

// The scores of an alignment, in the order in which its score adds them up.
enum class ScoreKind { kMatch, kMismatch, kIndel, kGap };
inline constexpr ScoreKind kScoreKinds[] = {ScoreKind::kMatch, ScoreKind::kMismatch, ScoreKind::kIndel,
                                            ScoreKind::kGap};

// "match", "mismatch", "indel", "gap": how messages and the stored forms name
// a score ("mismatch score range ...", "mismatch_range").
const char* ScoreKindName(ScoreKind kind);
// The score of that name, or nullopt.
std::optional<ScoreKind> ScoreKindNamed(std::string_view name);

// The four scores of one point, as the fills read them.
struct PointScores {
  float match, indel, mismatch, gap;

  float Of(ScoreKind kind) const;
  float& Of(ScoreKind kind);
  bool operator==(const PointScores&) const = default;
};

// A record's count of the feature a score multiplies, signed as it enters the
// score: + for matching columns, - for mismatching columns, gap columns and
// gaps.
int SignedCount(const CAlignment& record, ScoreKind kind);

// A record's count of the feature a score multiplies (matchCount, ...).
int CountOf(const CAlignment& record, ScoreKind kind);

// match*M - mismatch*X - indel*I - gap*G, left to right in double precision,
// whichever two scores span the plane.
double ScoreOf(const CAlignment& record, const PointScores& scores);

// The sizes of the terms of a score, added in score order to start: the
// largest magnitude its rounding works at. Of one record (start + |match*M| +
// |mismatch*X| + ...), and of the difference of two (start +
// |match*(Ma - Mb)| + ...).
double ScoreMagnitude(const CAlignment& record, const PointScores& scores, double start = 0.0);
double ScoreDifferenceMagnitude(const CAlignment& a, const CAlignment& b, const PointScores& scores,
                                double start = 0.0);

// Which two scores span the parameter plane: x on the horizontal axis, y on
// the vertical one. Two different scores.
struct Plane {
  ScoreKind x = ScoreKind::kMismatch;
  ScoreKind y = ScoreKind::kGap;

  bool Spans(ScoreKind kind) const { return kind == x || kind == y; }
  bool operator==(const Plane&) const = default;
};
// The plane of the program's first design, and the default.
inline constexpr Plane kMismatchGapPlane{};

// How two structures are aligned: globally (every base of both in the
// alignment, gaps at the ends scored like any other), or end-free: the gap
// columns before the first and after the last column that holds a base of
// each structure (the end columns, in either row) cost nothing and are
// counted neither as gap columns nor as gaps. Interiors of aligned pairs are
// aligned globally in both modes.
enum class AlignmentMode { kGlobal, kEndFree };
inline constexpr AlignmentMode kAlignmentModes[] = {AlignmentMode::kGlobal, AlignmentMode::kEndFree};
// "global", "end-free": how messages and the stored forms name a mode; and
// the mode of a name, or nullopt.
const char* AlignmentModeName(AlignmentMode mode);
std::optional<AlignmentMode> AlignmentModeNamed(std::string_view name);

// The defaults: match 1, indel 0.5, the mismatch x gap plane over [0, 2] x
// [0, 2], global alignment; and the same as the dialogs show them and the
// command line takes them (a test keeps the texts and the values alike).
inline constexpr float kDefaultMatchScore = 1.0f;
inline constexpr float kDefaultIndelScore = 0.5f;
inline constexpr float kDefaultRangeFrom = 0.0f;
inline constexpr float kDefaultRangeTo = 2.0f;
inline constexpr const char* kDefaultMatchText = "1.0";
inline constexpr const char* kDefaultIndelText = "0.5";
inline constexpr const char* kDefaultRangeFromText = "0";
inline constexpr const char* kDefaultRangeToText = "2";

// One axis's range of the rectangle to decompose.
struct ScoreRange {
  float from = kDefaultRangeFrom;
  float to = kDefaultRangeTo;
  bool operator==(const ScoreRange&) const = default;
};

struct ScoringModel {
  // The scores the plane does not span; the values of the plane's two are
  // not read (they are left 0).
  PointScores fixed{kDefaultMatchScore, kDefaultIndelScore, 0.0f, 0.0f};
  Plane plane;
  ScoreRange x;  // the range of plane.x
  ScoreRange y;  // the range of plane.y
  AlignmentMode mode = AlignmentMode::kGlobal;

  // The four scores at the point (px, py) of the plane, taken as given.
  PointScores At(float px, float py) const;
  // A fixed score (the model's value), or for one of the plane's two its
  // range's upper end: the largest value the score takes in the rectangle.
  float Largest(ScoreKind kind) const;
  const ScoreRange& RangeOf(ScoreKind kind) const { return kind == plane.x ? x : y; }
  ScoreRange& RangeOf(ScoreKind kind) { return kind == plane.x ? x : y; }

  // A record's score at (px, py): ScoreOf(record, At(px, py)).
  double ScoreAt(const CAlignment& record, float px, float py) const { return ScoreOf(record, At(px, py)); }
  // How a record's score changes with x and with y: its signed counts of the
  // plane's two scores.
  int XSlope(const CAlignment& record) const { return SignedCount(record, plane.x); }
  int YSlope(const CAlignment& record) const { return SignedCount(record, plane.y); }
  // Whether a and b score in parallel (equal slopes along both axes): they
  // then score equally everywhere or nowhere, and have no equal-score line.
  bool InParallel(const CAlignment& a, const CAlignment& b) const {
    return XSlope(a) == XSlope(b) && YSlope(a) == YSlope(b);
  }
  // The line of the plane on which a and b score equally, with the model's
  // fixed scores. Defined only when they do not score in parallel. On the
  // mismatch x gap plane, with dM, dX, dI, dG the count differences a - b as
  // floats: x = (dM match - dI indel) / dX when dG = 0, else slope
  // (dX * -1) * (1 / dG) and intercept (dM match - dI indel) * (1 / dG), in
  // double precision, stored as floats.
  void EqualScoreLine(ScoreLine& line, const CAlignment& a, const CAlignment& b) const;
  // score(a) - score(b) at (px, py) in double precision: the fixed scores'
  // terms first, then x's, then y's (on the mismatch x gap plane
  // dM match - dI indel - dX px - dG py).
  double ScoreDifferenceAt(const CAlignment& a, const CAlignment& b, double px, double py) const;
  // Of two alignments optimal at one point, whether a is preferred to b: the
  // one optimal just to the right of the point (the larger x slope), and
  // among those the one optimal just above it (the larger y slope). On the
  // mismatch x gap plane: the fewest mismatches, then the fewest gaps.
  bool Prefers(const CAlignment& a, const CAlignment& b) const {
    return XSlope(a) > XSlope(b) || (XSlope(a) == XSlope(b) && YSlope(a) > YSlope(b));
  }

  bool operator==(const ScoringModel&) const = default;

  // The default model with other fixed match and indel scores.
  static ScoringModel WithMatchAndIndel(float match, float indel) {
    ScoringModel model;
    model.fixed.match = match;
    model.fixed.indel = indel;
    return model;
  }
};

// The narrowest range the search decomposes faithfully.
inline constexpr double kMinimumRangeWidth = 0.01;

// Why a range of the rectangle cannot be decomposed, or kNone when it can.
enum class RangeFault { kNone, kNotFinite, kBelowZero, kEmptyOrInverted, kTooNarrow };
RangeFault RangeFaultOf(float from, float to);
// The fault in words, to follow a range's name (and values):
// "is empty or inverted; the lower end must be below the upper end".
const char* RangeFaultReason(RangeFault fault);

// What is wrong with a model, the first thing found: the plane (not two
// different scores), then the x range, then the y range. kind names the score
// whose range is faulty (for the plane, its x score).
struct ModelFault {
  enum class What { kPlane, kRange } what;
  ScoreKind kind;
  RangeFault range = RangeFault::kNone;
};
std::optional<ModelFault> FirstFault(const ScoringModel& model);

}  // namespace zenphal
