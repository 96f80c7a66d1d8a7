#pragma once
// The agreement of a computation's optimal alignments with its reference
// alignment (agreement/agreement.h): per polygon, and where in the
// rectangle they agree best.
#include <optional>
#include <vector>

#include "agreement/agreement.h"
#include "computation/computation.h"

namespace zenphal {

// Every polygon's agreement, in list order, and the summary (areas as the
// regions give them); nullopt when the input has no reference. Run measures
// it once into Result().agreement; read it there. Linear in the polygons
// times the structures' lengths.
std::optional<DecompositionAgreement> AgreementOf(const Computation& computation, const std::vector<Region>& regions);

// After Run: the run's agreement (Result().agreement). Throws InputError
// when nothing has been computed.
std::optional<DecompositionAgreement> AgreementOfRun(const Computation& computation);

}  // namespace zenphal
