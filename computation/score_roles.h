#pragma once
// How the front ends take each score for a chosen plane, the one rule the
// command line's options and Python's arguments both follow.
#include "engine/scoring_model.h"

namespace zenphal {

enum class ScoreRole {
  kRange,          // the plane spans it: a range FROM,TO (default 0,2), or for a point query a coordinate
  kValue,          // off the plane, with a default value (match 1.0, indel 0.5)
  kRequiredValue,  // off the plane, without a default (mismatch and gap): it must be given
};

inline ScoreRole RoleOf(const Plane& plane, ScoreKind kind) {
  if (plane.Spans(kind)) return ScoreRole::kRange;
  return kind == ScoreKind::kMismatch || kind == ScoreKind::kGap ? ScoreRole::kRequiredValue : ScoreRole::kValue;
}

}  // namespace zenphal
