// What the search requires of its rectangle.
#include <algorithm>
#include <cmath>

#include "decomposition/decomposition.h"

namespace zenphal {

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

std::optional<std::string> RectangleProblem(float mismatchFrom, float mismatchTo, float gapFrom, float gapTo) {
  const struct {
    const char* name;
    RangeFault fault;
  } ranges[] = {{"mismatch score", RangeFaultOf(mismatchFrom, mismatchTo)},
                {"gap score", RangeFaultOf(gapFrom, gapTo)}};
  for (const auto& r : ranges) {
    if (r.fault != RangeFault::kNone) return std::string(r.name) + " range " + RangeFaultReason(r.fault);
  }
  return std::nullopt;
}

}  // namespace zenphal
