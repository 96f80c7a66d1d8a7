/*
 * Compares each polygon's alignment with the input's reference alignment, then summarises the
 * results using the regions' areas and the rectangle's area. AgreementOf computes this anew from
 * given regions; AgreementOfRun returns the one stored with the run.
 */
#include "computation/run_agreement.h"

namespace zenphal {

std::optional<DecompositionAgreement> AgreementOf(const Computation& c, const std::vector<Region>& regions) {
  const std::optional<PairwiseReference>& reference = c.Input().reference;
  if (!reference) return std::nullopt;
  // The reference's columns are built once and reused for every polygon.
  const ReferenceColumns columns(*reference, c.First(), c.Second());
  DecompositionAgreement a;
  a.reference = *reference;
  a.referenceColumns = columns.Columns();
  a.referencePairs = columns.Pairs();
  const CDecomposition& d = c.Decomposition();
  std::vector<double> areas;
  for (int i = 0; i < d.PolygonCount(); ++i) {
    a.regions.push_back(MeasureAgreement(columns, c.First(), c.Second(), d.Polygon(i).rows));
    // regions must hold an entry for every polygon; at() throws std::out_of_range otherwise.
    areas.push_back(regions.at(static_cast<size_t>(i)).area);
  }
  a.summary = SummarizeAgreement(a.regions, areas, RectangleArea(d));
  return a;
}

std::optional<DecompositionAgreement> AgreementOfRun(const Computation& c) {
  // The reference is checked first: without one the result is nullopt even when nothing has run.
  if (!c.Input().reference) return std::nullopt;
  if (!c.HasRun()) throw InputError("the agreement needs a decomposition; nothing has been computed");
  return c.Result().agreement;
}

}  // namespace zenphal
