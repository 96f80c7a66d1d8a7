#pragma once
// The report texts shown in the result dialogs, printed by the command line
// and saved to files. Lines end with CR LF.
#include <string>

#include "decomposition/decomposition.h"
#include "engine/alignment.h"
#include "engine/rna_structure.h"
#include "engine/scoring_model.h"

namespace zenphal {

// The count block and rows of one alignment, as both reports write them:
// "Match Number:" ... "Pair Indel Number:" (each label after the first led by
// CR LF), an empty line, then the rows in reading order with '|' after every
// character. Counts of aligned pairs are taken out of the column counts.
// End-free mode adds two lines after the rows: "Leading End Columns (first,
// second):0,2" and "Trailing End Columns (first, second):0,2" (the end
// columns holding a base of each structure).
void AppendAlignmentBlock(const CAlignment& record, std::string& text,
                          AlignmentMode mode = AlignmentMode::kGlobal);

// The optimal alignment at one point: the four scores, then the block.
// x and y are the point as the user gave it (before any clamping).
// On a plane other than mismatch x gap, the four scores of the point and a
// line naming the plane ("Plane:IndelScore x GapScore"); end-free mode adds
// "Mode:end-free" after them.
std::string PointReport(const ScoringModel& model, float x, float y, const CAlignment& record);
// The same on the mismatch x gap plane, with match and indel fixed.
std::string PointReport(float matchScore, float indelScore, float x, float y, const CAlignment& record);

// Every optimal alignment of a decomposition: both structures (bases and stem
// text), the scores and ranges, the number of polygons, then one numbered
// block per polygon in order of discovery. Depends only on its arguments.
// The fixed scores come in score order ("Match score is:1"), then the
// ranges of the plane's scores, x first ("Indel score range is [ 0 , 2 ]");
// a plane other than mismatch x gap adds a line naming its axes; end-free
// mode a line saying so after them.
std::string AllAlignmentsReport(const CRnaStructure& first, const CRnaStructure& second, const ScoringModel& model,
                                const CDecomposition& decomposition);
// The same on the mismatch x gap plane, with match and indel fixed.
std::string AllAlignmentsReport(const CRnaStructure& first, const CRnaStructure& second, float matchScore,
                                float indelScore, const CDecomposition& decomposition);

// How a text output ends its lines: CR LF, the reports' own, or LF (for
// tools that split lines at LF alone).
enum class LineEnds { kCrLf, kLf };
// The text with every CR LF as the given line end.
std::string WithLineEnds(std::string text, LineEnds ends);

// What the all-alignments dialog shows before anything has been computed.
inline constexpr const char* kNothingComputedText = "No optimal alignment yet, please compute a case first.";

}  // namespace zenphal
