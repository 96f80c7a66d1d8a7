/*
 * Builds a computation from a checked input and runs its decomposition. The constructor first
 * checks the ranges and the reference. It then builds both structures, rewrapping their errors
 * with the field and label, then the aligner over those structures, then the decomposition over
 * the aligner; the members depend on being built in this order. Run clears the last result,
 * refuses scores that single precision cannot resolve, and drives the search with a progress
 * factory that is removed on every exit. It then derives the regions, the exact cells, the column
 * robustness and the agreement. AlignAt reuses the same aligner for a single point.
 */
#include "computation/computation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "computation/run_agreement.h"
#include "formats/score_text.h"

namespace zenphal {
namespace {

ComputationInput Checked(ComputationInput input) {
  CheckRanges(input);
  CheckReference(input);
  return input;
}

CRnaStructure BuildStructure(InputField field, const StructureSource& structure) {
  const std::string& label = structure.label;
  if (structure.bases.empty()) throw FieldError(field, label + ": the structure has no bases");
  if (structure.typedStems) {
    if (auto problem = StemTextProblem(*structure.typedStems)) throw FieldError(field, label + ": " + *problem);
  }
  try {
    // An InputError from the engine is rethrown as a FieldError carrying the structure's field and
    // label, so the message says which structure failed.
    return CRnaStructure(structure);
  } catch (const InputError& e) {
    throw FieldError(field, label + ": " + e.what());
  }
}

// The search tells points apart to 0.001. An alignment's score, up to the
// largest score times both lengths in size, is kept in single precision;
// where its spacing there is coarser than a hundred such steps, the aligner
// cannot show the search any edge it could place, and the search would run
// for minutes to list nothing (or noise). Refused before it starts.
void CheckResolvable(const ComputationInput& in, const CRnaStructure& first, const CRnaStructure& second) {
  float largest = 0.0f;
  for (const ScoreKind kind : kScoreKinds) largest = std::max(largest, in.scoring.Largest(kind));
  const int bases = first.length + second.length;
  const float magnitude = largest * static_cast<float>(bases);
  // Worked example: largest 2 and 300 bases give a magnitude of 600, where the float spacing is
  // about 6e-5, which passes. The spacing first exceeds 0.1 at a magnitude of 2^20 (1048576),
  // where it is 0.125.
  const float spacing = std::nextafter(magnitude, std::numeric_limits<float>::infinity()) - magnitude;
  constexpr float kCoarsest = 0.1f;
  // Written negated so that a NaN spacing is refused as well. That happens when the magnitude is
  // infinite, because inf minus inf is NaN.
  if (!(spacing <= kCoarsest)) {
    throw InputError("scores up to " + ScoreTextOf(largest) + " are too large to decompose for " +
                     std::to_string(bases) + " bases: single precision then tells scores apart only to " +
                     ShortestDecimalText(spacing) + ", too coarse for the search, which places edges to 0.001; "
                     "divide every score and range by the same number (the polygons scale with them)");
  }
}

}  // namespace

Computation::Computation(ComputationInput input)
    : input_(Checked(std::move(input))),
      first_(BuildStructure(InputField::kRna1, input_.first)),
      second_(BuildStructure(InputField::kRna2, input_.second)),
      aligner_(first_, second_, input_.scoring) {
  const ScoringModel& scoring = input_.scoring;
  // Initialised from the x and y ranges only after aligner_ exists, since the decomposition is
  // then pointed at it.
  decomposition_.Init(scoring.x.from, scoring.x.to, scoring.y.from, scoring.y.to);
  decomposition_.SetAligner(&aligner_);
}

void Computation::Run(const RunOptions& options) {
  // The reset comes first, so a run that throws (Cancelled, or CheckResolvable refusing) leaves
  // HasRun false and an empty result.
  hasRun_ = false;
  result_ = RunResult{};
  CheckResolvable(input_, first_, second_);
  if (options.alignerThreads > 0) aligner_.SetThreadCount(options.alignerThreads);
  decomposition_.SetProgressFactory(options.progress);
  try {
    decomposition_.Run();
  } catch (...) {
    // The progress factory is detached on any exception as well, so it never outlives the run that
    // was given it.
    decomposition_.SetProgressFactory(nullptr);
    throw;
  }
  decomposition_.SetProgressFactory(nullptr);
  RunResult result;
  result.regions = RegionsOf(decomposition_);
  result.cells = ExactRegionsOf(decomposition_, input_.scoring);
  std::vector<SharedAlignment> shared;
  for (int i = 0; i < decomposition_.PolygonCount(); ++i) {
    const ExactRegion& cell = result.cells[static_cast<size_t>(i)];
    // Each polygon's weight is its cell's share divided evenly over itself and its alike regions.
    // For example, a share of 0.3 with two alike regions gives 0.1. result.cells is indexed by
    // polygon, so it must have one entry per polygon.
    shared.push_back({&decomposition_.Polygon(i).rows, cell.share / static_cast<double>(cell.alike.size() + 1)});
  }
  result.columns = ColumnRobustnessOf(first_, second_, shared);
  result.agreement = AgreementOf(*this, result.regions);
  result_ = std::move(result);
  hasRun_ = true;
}

void Computation::Run() { Run(RunOptions{}); }

PointResult Computation::AlignAt(float x, float y) {
  PointResult result;
  result.x = x;
  result.y = y;
  // Sets the point, then computes. The aligner state is the one Run drives, so the two calls must
  // not overlap.
  aligner_.SetPoint(x, y);
  aligner_.Compute(result.record);
  result.score = aligner_.ScoreOf(result.record);
  return result;
}

}  // namespace zenphal
