/*
 * Turns alignment results into ordered JSON: single points with their counts and rows, agreement
 * with a reference, the scoring model, column robustness, and whole decompositions.
 * DecompositionJson assembles the rest. It writes the searched scoring through PutScoringJson,
 * then one object per polygon from CountsJson and EndsJson, enriched by index with exact cells and
 * agreement when given, then the reference, the agreement summary and the robustness. Positions,
 * polygon numbers and indices are written 1-based, and negative indices become null. JsonText
 * turns any of these values into text.
 */
#include "output/json.h"

#include "formats/score_text.h"

namespace zenphal {

nlohmann::ordered_json CountsJson(const CAlignment& r) {
  return {{"match", r.matchCount},         {"mismatch", r.mismatchCount},
          {"indel", r.indelCount},         {"gap", r.gapCount},
          {"pair_match", r.pairMatchCount}, {"pair_mismatch", r.pairMismatchCount},
          {"pair_indel", r.pairIndelCount}};
}

// Rows are written in reading order, so "top" and "bottom" line up column by column.
nlohmann::ordered_json PointJson(double score, const CAlignment& record) {
  nlohmann::ordered_json out;
  out["score"] = score;
  out["counts"] = CountsJson(record);
  out["top"] = record.rows.TopInReadingOrder();
  out["bottom"] = record.rows.BottomInReadingOrder();
  return out;
}

nlohmann::ordered_json EndsJson(const CAlignment& r) {
  return {{"leading", {r.ends.leadingTop, r.ends.leadingBottom}},
          {"trailing", {r.ends.trailingTop, r.ends.trailingBottom}}};
}

// Adds "mode" and "ends" only for non-global alignment. It returns early on the default
// mismatch/gap plane, so "plane" and "scores" appear only for other planes. Then every score kind
// is evaluated at (px, py) and written through ShortestDecimalOf.
nlohmann::ordered_json PointJson(double score, const CAlignment& record, const ScoringModel& model, float px,
                                 float py) {
  nlohmann::ordered_json out = PointJson(score, record);
  if (model.mode != AlignmentMode::kGlobal) {
    out["mode"] = AlignmentModeName(model.mode);
    out["ends"] = EndsJson(record);
  }
  if (model.plane == kMismatchGapPlane) return out;
  out["plane"] = {ScoreKindName(model.plane.x), ScoreKindName(model.plane.y)};
  const PointScores scores = model.At(px, py);
  nlohmann::ordered_json values;
  for (const ScoreKind kind : kScoreKinds) values[ScoreKindName(kind)] = ShortestDecimalOf(scores.Of(kind));
  out["scores"] = std::move(values);
  return out;
}

// An empty optional becomes null rather than a missing key, so every agreement field is always
// present.
nlohmann::ordered_json Optional(const std::optional<double>& v) {
  return v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json(nullptr);
}

nlohmann::ordered_json AgreementJson(const RegionAgreement& r) {
  nlohmann::ordered_json out;
  out["value"] = Optional(r.Agreement());
  out["sensitivity"] = Optional(r.Sensitivity());
  out["precision"] = Optional(r.Precision());
  out["pairs"] = Optional(r.Pairs());
  out["shared_columns"] = r.sharedColumns;
  out["aligned_columns"] = r.alignedColumns;
  out["shared_pairs"] = r.sharedPairs;
  return out;
}

nlohmann::ordered_json PairwiseReferenceJson(const PairwiseReference& r) {
  nlohmann::ordered_json out;
  out["file"] = r.file;
  out["family"] = r.family;
  out["member1"] = r.member1;
  out["member2"] = r.member2;
  out["top"] = r.top;
  out["bottom"] = r.bottom;
  return out;
}

nlohmann::ordered_json ReferenceJson(const DecompositionAgreement& a) {
  nlohmann::ordered_json out = PairwiseReferenceJson(a.reference);
  out["columns"] = a.referenceColumns;
  out["pairs"] = a.referencePairs;
  return out;
}

nlohmann::ordered_json AgreementSummaryJson(const AgreementSummary& s) {
  nlohmann::ordered_json out;
  out["best"] = Optional(s.bestAgreement);
  // best is a 0-based polygon index, written 1-based (best 0 gives 1); a negative best means there
  // is none and gives null.
  out["best_polygon"] = s.best >= 0 ? nlohmann::ordered_json(s.best + 1) : nlohmann::ordered_json(nullptr);
  out["near_best_share"] = Optional(s.nearBestShare);
  return out;
}

// Writes "mode" only when it is not global and "plane" only when it is not the default. Each kind
// the plane does not span gets its fixed value, then the two plane axes get "<kind>_range" as
// [from, to].
void PutScoringJson(nlohmann::ordered_json& out, const ScoringModel& scoring) {
  if (scoring.mode != AlignmentMode::kGlobal) out["mode"] = AlignmentModeName(scoring.mode);
  if (scoring.plane != kMismatchGapPlane) {
    out["plane"] = {ScoreKindName(scoring.plane.x), ScoreKindName(scoring.plane.y)};
  }
  for (const ScoreKind kind : kScoreKinds) {
    if (!scoring.plane.Spans(kind)) out[ScoreKindName(kind)] = ShortestDecimalOf(scoring.fixed.Of(kind));
  }
  for (const ScoreKind kind : {scoring.plane.x, scoring.plane.y}) {
    const ScoreRange& r = scoring.RangeOf(kind);
    out[std::string(ScoreKindName(kind)) + "_range"] = {ShortestDecimalOf(r.from), ShortestDecimalOf(r.to)};
  }
}

nlohmann::ordered_json ColumnRobustnessJson(const ColumnRobustness& r) {
  // A negative partner index (unpaired) becomes null; otherwise it becomes 1-based, so 4 gives 5.
  const auto position = [](int p) { return p < 0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(p + 1); };
  nlohmann::ordered_json out;
  nlohmann::ordered_json columns = nlohmann::ordered_json::array();
  for (const auto& c : r.columns) columns.push_back({c.first + 1, c.second + 1, c.share});
  out["columns"] = std::move(columns);
  // Both structures' per-base lists share one layout: [partner position, share].
  for (const auto& [name, bases] : {std::pair{"first", &r.first}, std::pair{"second", &r.second}}) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& b : *bases) list.push_back({position(b.partner), b.share});
    out[name] = std::move(list);
  }
  nlohmann::ordered_json pairs = nlohmann::ordered_json::array();
  for (const auto& p : r.pairs) pairs.push_back({p.i + 1, p.j + 1, position(p.k), position(p.l), p.share});
  out["pairs"] = std::move(pairs);
  return out;
}

nlohmann::ordered_json DecompositionJson(const CDecomposition& d, const ScoringModel& scoring,
                                         const DecompositionAgreement* agreement,
                                         const std::vector<ExactRegion>* cells,
                                         const ColumnRobustness* columns) {
  nlohmann::ordered_json out;
  // The copy takes its x and y ranges from the decomposition's own mismatch and gap bounds, so the
  // output reports those bounds rather than the caller's ranges.
  ScoringModel searched = scoring;
  searched.x = ScoreRange{d.mismatchFrom, d.mismatchTo};
  searched.y = ScoreRange{d.gapFrom, d.gapTo};
  PutScoringJson(out, searched);
  out["aligner_calls"] = d.AlignerCalls();
  out["incomplete"] = d.Incomplete();
  out["certified"] = d.Certified();
  nlohmann::ordered_json polygons = nlohmann::ordered_json::array();
  for (int i = 0; i < d.PolygonCount(); ++i) {
    const PolygonRecord& p = d.Polygon(i);
    nlohmann::ordered_json polygon;
    polygon["counts"] = CountsJson(p);
    polygon["top"] = p.rows.TopInReadingOrder();
    polygon["bottom"] = p.rows.BottomInReadingOrder();
    // Ends are written only for non-global alignment, matching PointJson's rule.
    if (scoring.mode != AlignmentMode::kGlobal) polygon["ends"] = EndsJson(p);
    polygon["witness"] = {ShortestDecimalOf(p.witness.x), ShortestDecimalOf(p.witness.y)};
    polygon["side_flags"] = {p.sideFlags[0], p.sideFlags[1], p.sideFlags[2], p.sideFlags[3]};
    nlohmann::ordered_json edges = nlohmann::ordered_json::array();
    for (const Edge& e : p.edges) {
      edges.push_back({ShortestDecimalOf(e.x1), ShortestDecimalOf(e.y1), ShortestDecimalOf(e.x2), ShortestDecimalOf(e.y2)});
    }
    polygon["edges"] = std::move(edges);
    // Cells are matched to polygons by index. If the list is shorter than the polygon count, the
    // later polygons get no "number", "vertices", "area" or "share".
    if (cells && static_cast<size_t>(i) < cells->size()) {
      const ExactRegion& cell = (*cells)[static_cast<size_t>(i)];
      polygon["number"] = i + 1;
      nlohmann::ordered_json vertices = nlohmann::ordered_json::array();
      for (const Point& v : cell.vertices) vertices.push_back({ShortestDecimalOf(v.x), ShortestDecimalOf(v.y)});
      polygon["vertices"] = std::move(vertices);
      polygon["area"] = cell.area;
      polygon["share"] = cell.share;
      // The "alike" key is left out when the list is empty; its indices are written 1-based.
      if (!cell.alike.empty()) {
        nlohmann::ordered_json alike = nlohmann::ordered_json::array();
        for (const int j : cell.alike) alike.push_back(j + 1);
        polygon["alike"] = std::move(alike);
      }
    }
    // Agreement is matched by index as well, so a short list leaves later polygons without
    // "agreement".
    if (agreement && static_cast<size_t>(i) < agreement->regions.size()) {
      polygon["agreement"] = AgreementJson(agreement->regions[static_cast<size_t>(i)]);
    }
    polygons.push_back(std::move(polygon));
  }
  out["polygons"] = std::move(polygons);
  // "reference" and "agreement" are written only when an agreement is given; "column_robustness"
  // is written only when columns are given.
  if (agreement) {
    out["reference"] = ReferenceJson(*agreement);
    out["agreement"] = AgreementSummaryJson(agreement->summary);
  }
  if (columns) out["column_robustness"] = ColumnRobustnessJson(*columns);
  return out;
}

// indent goes to nlohmann's dump, where a negative value gives compact output. ensure_ascii is
// false, so non-ASCII stays as UTF-8. Invalid UTF-8 is replaced rather than throwing, and a
// trailing newline ends the text.
std::string JsonText(const nlohmann::ordered_json& value, int indent) {
  return value.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace zenphal
