// What the search requires of its rectangle.
#include <algorithm>
#include <cmath>

#include "decomposition/decomposition.h"

namespace zenphal {

// Mismatch is checked before gap, so only the first faulty range is reported, as that range's name
// plus "range" plus the fault's reason; std::nullopt means both ranges pass.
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
