#include "computation/outputs.h"

#include "output/json.h"
#include "output/reports.h"

namespace zenphal {

std::string PointReportText(const Computation& c, const PointResult& point) {
  return PointReport(c.Input().scoring, point.x, point.y, point.record);
}

std::string PointJsonText(const PointResult& point) { return JsonText(PointJson(point.score, point.record), 2); }

std::string PointJsonText(const PointResult& point, const ScoringModel& model) {
  return JsonText(PointJson(point.score, point.record, model, point.x, point.y), 2);
}

std::string AllAlignmentsText(const Computation& c) {
  return AllAlignmentsReport(c.First(), c.Second(), c.Input().scoring, c.Decomposition());
}

std::string DecompositionJsonText(const Computation& c) {
  const std::optional<DecompositionAgreement>& agreement = c.Result().agreement;
  return DecompositionJsonText(c, agreement ? &*agreement : nullptr);
}

std::string DecompositionJsonText(const Computation& c, const DecompositionAgreement* agreement) {
  return JsonText(DecompositionJson(c.Decomposition(), c.Input().scoring, agreement, &c.Result().cells,
                                     &c.Result().columns),
                  1);
}

}  // namespace zenphal
