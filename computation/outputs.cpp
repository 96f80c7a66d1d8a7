/*
 * Turns a finished Computation into the texts its users get: point reports and point JSON, the
 * decomposition as JSON and as a web page, and alignments in standard formats or annotated for
 * reading. Each function reads the input's scoring model, the two structures and the run's result
 * from the Computation and passes them to the report, JSON and alignment writers. The overloads
 * taking AlignmentMember and ScoringModel do the same work without a Computation. The
 * decomposition JSON and the HTML page are built from the same document: DecompositionJson with
 * the run's cells and columns, then "names" added last. Every output names the structures through
 * StructureName.
 */
#include "computation/outputs.h"

#include <cstdio>
#include <cstdlib>

#include "formats/score_text.h"
#include "decomposition/regions.h"
#include "output/html_page.h"
#include "output/json.h"
#include "output/reports.h"

namespace zenphal {

std::string PointReportText(const Computation& c, const PointResult& point) {
  return PointReport(c.Input().scoring, point.x, point.y, point.record);
}

// Without a model the JSON has no "plane" or "scores"; both point forms indent by 2, the
// decomposition by 1.
std::string PointJsonText(const PointResult& point) { return JsonText(PointJson(point.score, point.record), 2); }

std::string PointJsonText(const PointResult& point, const ScoringModel& model) {
  return JsonText(PointJson(point.score, point.record, model, point.x, point.y), 2);
}

std::string AllAlignmentsText(const Computation& c) {
  return AllAlignmentsReport(c.First(), c.Second(), c.Input().scoring, c.Decomposition());
}

std::string DecompositionJsonText(const Computation& c) {
  // An input without a reference leaves the run's agreement empty, which is passed on as a null
  // pointer.
  const std::optional<DecompositionAgreement>& agreement = c.Result().agreement;
  return DecompositionJsonText(c, agreement ? &*agreement : nullptr);
}

std::string PointJsonText(const PointResult& point, const ScoringModel& model,
                          const std::pair<std::string, std::string>& names) {
  // "names" is set after PointJson's fields, and ordered_json keeps insertion order, so it prints
  // last.
  nlohmann::ordered_json out = PointJson(point.score, point.record, model, point.x, point.y);
  out["names"] = {names.first, names.second};
  return JsonText(out, 2);
}

std::pair<std::string, std::string> StructureNames(const Computation& c) {
  return {StructureName(c.Input().first), StructureName(c.Input().second)};
}

std::string DecompositionJsonText(const Computation& c, const DecompositionAgreement* agreement) {
  nlohmann::ordered_json out = DecompositionJson(c.Decomposition(), c.Input().scoring, agreement, &c.Result().cells,
                                                 &c.Result().columns);
  const auto [first, second] = StructureNames(c);
  out["names"] = {first, second};
  return JsonText(out, 1);
}

std::string DecompositionHtmlText(const Computation& c) {
  const std::optional<DecompositionAgreement>& agreement = c.Result().agreement;
  DecompositionPage page;
  // The same call DecompositionJsonText makes, so the page embeds exactly the JSON document that
  // command prints.
  page.document = DecompositionJson(c.Decomposition(), c.Input().scoring, agreement ? &*agreement : nullptr,
                                    &c.Result().cells, &c.Result().columns);
  const auto [first, second] = StructureNames(c);
  page.document["names"] = {first, second};
  page.first = {first, &c.First()};
  page.second = {second, &c.Second()};
  // Neighbour lists are collected in region order, so ColourRegions' i-th colour belongs to region
  // i, which is also polygon i of the document.
  std::vector<std::vector<int>> neighbours;
  for (const Region& region : c.Result().regions) neighbours.push_back(region.neighbours);
  page.colours = ColourRegions(neighbours, kPagePaletteSize);
  return DecompositionHtml(page);
}

// An empty own name (none in the file or table) falls back to the label, such as "RNA1" or the
// command's operand.
std::string StructureName(const StructureSource& source) { return source.name.empty() ? source.label : source.name; }

namespace {

// "mismatch 1, gap 0.5 (match 1, indel 0.5)": the plane's two scores at the
// point, then the fixed two.
std::string PointScoresText(const ScoringModel& model, float x, float y) {
  std::string text = std::string(ScoreKindName(model.plane.x)) + " " + ScoreTextOf(x) + ", " +
                     ScoreKindName(model.plane.y) + " " + ScoreTextOf(y) + " (";
  // The loop walks kScoreKinds and skips the plane's two, so the fixed scores follow in score
  // order; first keeps a comma off the first one.
  bool first = true;
  for (const ScoreKind kind : kScoreKinds) {
    if (kind == model.plane.x || kind == model.plane.y) continue;
    text += std::string(first ? "" : ", ") + ScoreKindName(kind) + " " + ScoreTextOf(model.fixed.Of(kind));
    first = false;
  }
  return text + ")";
}

// Finds the fewest significant digits, from 1 to 17, whose %g text reads back to exactly this
// double. For -26, one digit gives "-3e+01", which reads as -30, so two digits give "-26". A NaN
// never compares equal, so it gets the 17-digit text.
std::string Shortest(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  for (int digits = 1; digits <= 17; ++digits) {
    char shorter[40];
    std::snprintf(shorter, sizeof shorter, "%.*g", digits, value);
    if (std::strtod(shorter, nullptr) == value) return shorter;
  }
  return text;
}

}  // namespace

std::string PointAlignmentText(const Computation& c, const PointResult& point, AlignmentFormat format) {
  return PointAlignmentText({StructureName(c.Input().first), &c.First()},
                            {StructureName(c.Input().second), &c.Second()}, c.Input().scoring, point, format);
}

std::string PointAlignmentText(const AlignmentMember& first, const AlignmentMember& second,
                               const ScoringModel& scoring, const PointResult& point, AlignmentFormat format) {
  AlignmentBlock block;
  block.rows = &point.record.rows;
  // For example "optimal at mismatch 1, gap 0.5 (match 1, indel 0.5); score -26".
  block.description = "optimal at " + PointScoresText(scoring, point.x, point.y) + "; score " + Shortest(point.score);
  return AlignmentText(format, first, second, {block});
}

std::string PointAnnotatedText(const AlignmentMember& first, const AlignmentMember& second,
                               const ScoringModel& scoring, const PointResult& point) {
  return "Score at " + PointScoresText(scoring, point.x, point.y) + ": " + Shortest(point.score) + "\n\n" +
         AnnotatedAlignmentText(first, second, point.record.rows);
}

std::string PointAnnotatedText(const Computation& c, const PointResult& point) {
  return PointAnnotatedText({StructureName(c.Input().first), &c.First()},
                            {StructureName(c.Input().second), &c.Second()}, c.Input().scoring, point);
}

std::string AllAlignmentsFormatText(const Computation& c, AlignmentFormat format, std::optional<int> polygon) {
  const CDecomposition& d = c.Decomposition();
  std::vector<AlignmentBlock> blocks;
  // Reserves room for every polygon, even when a single polygon is asked for.
  blocks.reserve(static_cast<size_t>(d.PolygonCount()));
  for (int i = 0; i < d.PolygonCount(); ++i) {
    // A polygon index outside 0 to PolygonCount() - 1 matches nothing and yields no blocks.
    if (polygon && *polygon != i) continue;
    const PolygonRecord& p = d.Polygon(i);
    AlignmentBlock block;
    block.rows = &p.rows;
    // Titles count from 1 while the polygon argument counts from 0: polygon 0 is "region-1".
    block.title = "region-" + std::to_string(i + 1);
    // The count names every region even when only one block is printed; the point given is the
    // polygon's witness.
    block.description = "one of " + std::to_string(d.PolygonCount()) + " regions; optimal at " +
                        PointScoresText(c.Input().scoring, p.witness.x, p.witness.y);
    blocks.push_back(std::move(block));
  }
  return AlignmentText(format, {StructureName(c.Input().first), &c.First()},
                       {StructureName(c.Input().second), &c.Second()}, blocks);
}

}  // namespace zenphal
