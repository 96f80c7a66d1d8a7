#include "computation/outputs.h"

#include "output/json.h"
#include "output/reports.h"

namespace zenphal {

std::string PointReportText(const Computation& c, const PointResult& point) {
  const PointScores& fixed = c.Input().scoring.fixed;
  return PointReport(fixed.match, fixed.indel, point.x, point.y, point.record);
}

std::string PointJsonText(const PointResult& point) { return JsonText(PointJson(point.score, point.record), 2); }

std::string AllAlignmentsText(const Computation& c) {
  const PointScores& fixed = c.Input().scoring.fixed;
  return AllAlignmentsReport(c.First(), c.Second(), fixed.match, fixed.indel, c.Decomposition());
}

std::string DecompositionJsonText(const Computation& c) {
  const std::optional<DecompositionAgreement>& agreement = c.Result().agreement;
  return DecompositionJsonText(c, agreement ? &*agreement : nullptr);
}

std::string DecompositionJsonText(const Computation& c, const DecompositionAgreement* agreement) {
  return JsonText(DecompositionJson(c.Decomposition(), c.Input().scoring, agreement), 1);
}

}  // namespace zenphal
