#pragma once
// What zenphal-cli batch keeps of each pair: one row of the summary table,
// and the same record as a small JSON file beside the pair's decomposition
// (NAME.summary.json), written last, so that a resumed run lists a finished
// pair without computing it again, and knows from what input it came.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scoring_model.h"

namespace zenphal {

// Everything the pair's decomposition depends on. Two inputs are the same
// computation exactly when they are equal.
struct PairInput {
  std::string bases1, stems1;
  std::string bases2, stems2;
  ScoringModel scoring;
  float x = 0.0f, y = 0.0f;  // the point of the robustness figure
  // The rows of the reference alignment (PairwiseReference), empty when
  // the pair has none.
  std::string referenceTop{}, referenceBottom{};

  bool operator==(const PairInput&) const = default;
};

struct PairSummary {
  std::string pair;              // the name of the pair's files
  std::string rna1, rna2;        // the operands, as decompose takes them
  std::string member1, member2;  // Stockholm sequence names, else the operands
  int length1 = 0, length2 = 0;  // bases
  int polygons = 0;
  long probes = 0;               // the search's aligner calls
  double seconds = 0.0;          // to build, decompose and measure
  bool incomplete = false;       // a loop bound of the search was hit
  bool certified = false;        // every alignment optimal somewhere is listed
  int pointPolygon = 0;          // from 1 as in the report; 0 when none
  double robustness = 0.0;       // that polygon's share of the rectangle
  int optimalAtPoint = 0;        // polygons optimal at the point
  // With a reference alignment (AgreementSummary): the best agreement of an
  // optimal alignment, its polygon (from 1; 0 when none), and the share of
  // the rectangle within 90% of it. hasReference false: none of them.
  bool hasReference = false;
  std::optional<double> bestAgreement;
  int agreementPolygon = 0;
  std::optional<double> nearBestShare;
  PairInput input;
  // The pair's other files, by their names in the output folder, each with
  // the SHA-256 (digest.h) of its bytes as written: a resumed run checks
  // them before it takes the pair as done.
  std::vector<std::pair<std::string, std::string>> files{};
};

// The summary table's first line, and one row; tab separated, each ending
// with a line feed. Columns: pair rna1 rna2 member1 member2 length1 length2
// polygons probes seconds point robustness point_polygon optimal_at_point
// incomplete best_agreement agreement_polygon near_best_share certified
// (best_agreement to near_best_share empty without a reference, or where
// not defined). Tabs and line
// breaks inside texts become spaces. On a plane other than mismatch x gap a
// last column, plane, names its scores ("indel x gap": the point is an
// indel score and a gap score); the row's plane is its input's. In end-free
// mode a last column after it, ends, holds "free".
std::string SummaryTableHeader(const Plane& plane = kMismatchGapPlane, AlignmentMode mode = AlignmentMode::kGlobal);
std::string SummaryTableRow(const PairSummary& summary);

// The record as JSON, ending with "check", the SHA-256 of the record's
// compact text without it, and read back. Reading throws InputError naming
// what is missing or malformed: a field missing or of another type, a
// number out of its range (every one is checked before it is narrowed), a
// length other than its bases', and a check that does not match (the
// record was edited or damaged, or written without one).
std::string PairSummaryJsonText(const PairSummary& summary);
PairSummary ReadPairSummaryJson(std::string_view text);

// Says what differs between the input a record was computed from and the
// input of now ("the mismatch score range: 0,2 there, 0,5 now"), or nullopt.
std::optional<std::string> PairInputDifference(const PairInput& stored, const PairInput& now);

}  // namespace zenphal
