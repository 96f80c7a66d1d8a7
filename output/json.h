#pragma once
// The JSON forms of alignments and decompositions, as zenphal-cli writes them
// and scripts read them. Floats are written as the shortest decimals that
// read back to the same single-precision values.
#include <nlohmann/json.hpp>
#include <string>

#include "agreement/agreement.h"
#include "agreement/column_robustness.h"
#include "decomposition/decomposition.h"
#include "decomposition/exact_regions.h"
#include "engine/alignment.h"
#include "engine/errors.h"
#include "engine/scoring_model.h"

namespace zenphal {

// {"match", "mismatch", "indel", "gap", "pair_match", "pair_mismatch", "pair_indel"}
nlohmann::ordered_json CountsJson(const CAlignment& record);

// An end-free alignment's end columns: {"leading": [first, second],
// "trailing": [first, second]}, each the number of end columns holding a base
// of the first and of the second structure.
nlohmann::ordered_json EndsJson(const CAlignment& record);

// One alignment at a point: {"score", "counts", "top", "bottom"}, the rows in
// reading order.
nlohmann::ordered_json PointJson(double score, const CAlignment& record);
// The same with the model: in end-free mode "mode": "end-free" and "ends"
// (EndsJson) after the rows; on a plane other than mismatch x gap, which it
// names after them: "plane" [x, y] and "scores" {match, mismatch, indel, gap}
// of the point (px, py). Global on the default plane: PointJson(score, record).
nlohmann::ordered_json PointJson(double score, const CAlignment& record, const ScoringModel& model, float px,
                                 float py);

// A whole decomposition: the scores and ranges, the search's probe count,
// whether a loop bound was hit, and every polygon with its counts, rows,
// witness, side flags and edges (in end-free mode "ends" after the rows). With an agreement (one region per
// polygon), each polygon also gets its "agreement" (AgreementJson), and the
// document ends with the "reference" (ReferenceJson) and the "agreement"
// summary (AgreementSummaryJson); without one, nothing of them appears.
// With the exact cells (one per polygon), each polygon also gets its
// "number" (from 1), "vertices" ([x, y] counter-clockwise), "area", "share"
// and, when some other polygon's alignment scores alike everywhere, "alike"
// (their numbers). With the column robustness, the document ends with
// "column_robustness" (ColumnRobustnessJson).
// The ranges written are the decomposition's rectangle, named by the
// model's plane.
nlohmann::ordered_json DecompositionJson(const CDecomposition& decomposition, const ScoringModel& scoring,
                                         const DecompositionAgreement* agreement = nullptr,
                                         const std::vector<ExactRegion>* cells = nullptr,
                                         const ColumnRobustness* columns = nullptr);

// {"columns": [[i, k, share], ...], "first": [[partner, share], ...],
// "second": [...], "pairs": [[i, j, k, l, share], ...]}: positions from 1,
// null for a gap or for no pair.
nlohmann::ordered_json ColumnRobustnessJson(const ColumnRobustness& columns);

// The scoring model as every stored form writes it: "mode" (its name) only
// when it is not global, and "plane": [X, Y] (the names of its two scores)
// only when it is not the mismatch x gap plane; each fixed score by its name,
// in score order ("match": 1, "indel": 0.5); then the ranges of the plane's
// two scores, x first ("mismatch_range": [0, 2], "gap_range": [0, 2]).
void PutScoringJson(nlohmann::ordered_json& out, const ScoringModel& scoring);

// The reverse, with the stored form's own readers: score(object, name) reads
// one score, range(object, name, from, to) one range; each throws its own
// error. Throws InputError for a "mode" that names none, or a "plane" that
// is not two different score names.
template <class Json, class Score, class Range>
ScoringModel ScoringFromJson(const Json& object, Score score, Range range) {
  ScoringModel scoring;
  if (const auto it = object.find("mode"); it != object.end()) {
    const std::optional<AlignmentMode> mode =
        it->is_string() ? AlignmentModeNamed(it->template get<std::string>()) : std::nullopt;
    if (!mode) throw InputError("the field \"mode\" names no alignment mode this program knows");
    scoring.mode = *mode;
  }
  if (const auto it = object.find("plane"); it != object.end()) {
    const auto kindAt = [&](size_t i) -> std::optional<ScoreKind> {
      if (!it->is_array() || it->size() != 2 || !(*it)[i].is_string()) return std::nullopt;
      return ScoreKindNamed((*it)[i].template get<std::string>());
    };
    const std::optional<ScoreKind> x = kindAt(0), y = kindAt(1);
    if (!x || !y || *x == *y) throw InputError("the field \"plane\" is not two different score names");
    scoring.plane = Plane{*x, *y};
    scoring.fixed = PointScores{0.0f, 0.0f, 0.0f, 0.0f};
  }
  for (const ScoreKind kind : kScoreKinds) {
    if (!scoring.plane.Spans(kind)) scoring.fixed.Of(kind) = score(object, ScoreKindName(kind));
  }
  for (const ScoreKind kind : {scoring.plane.x, scoring.plane.y}) {
    const std::string name = std::string(ScoreKindName(kind)) + "_range";
    ScoreRange& r = scoring.RangeOf(kind);
    range(object, name.c_str(), r.from, r.to);
  }
  return scoring;
}

// A number, or null for nullopt (a figure that is not defined).
nlohmann::ordered_json Optional(const std::optional<double>& value);
// {"value", "sensitivity", "precision", "pairs", "shared_columns",
// "aligned_columns", "shared_pairs"}: the shares (null where not defined)
// and the counts behind them.
nlohmann::ordered_json AgreementJson(const RegionAgreement& region);
// {"file", "family", "member1", "member2", "top", "bottom"}: the reference
// as the stored document keeps it.
nlohmann::ordered_json PairwiseReferenceJson(const PairwiseReference& reference);
// The same with "columns" and "pairs": where the reference comes from, its
// rows, and its aligned columns and pair alignments.
nlohmann::ordered_json ReferenceJson(const DecompositionAgreement& agreement);
// {"best", "best_polygon", "near_best_share"}: polygons numbered from 1 as
// in the report (null when none).
nlohmann::ordered_json AgreementSummaryJson(const AgreementSummary& summary);

// The text of a JSON value with a final line end; invalid UTF-8 in texts
// (bases are bytes) is replaced rather than refused.
std::string JsonText(const nlohmann::ordered_json& value, int indent);

}  // namespace zenphal
