#pragma once
// What a computation gives its users: the report texts (lines end with CR LF,
// byte for byte what the dialogs show and save) and the JSON texts of
// zenphal-cli.
#include <optional>
#include <string>
#include <utility>

#include "agreement/agreement.h"
#include "computation/computation.h"
#include "output/alignment_formats.h"

namespace zenphal {

// The point report of the Result dialog.
std::string PointReportText(const Computation& computation, const PointResult& point);
// {"score", "counts", "top", "bottom"}, indented by 2.
std::string PointJsonText(const PointResult& point);
// The same naming a plane other than mismatch x gap ("plane", "scores").
std::string PointJsonText(const PointResult& point, const ScoringModel& model);
// The same ending with the two structures' "names" (StructureName), as
// zenphal-cli align --json prints it.
std::string PointJsonText(const PointResult& point, const ScoringModel& model,
                          const std::pair<std::string, std::string>& names);
// A computation's two structure names (StructureName).
std::pair<std::string, std::string> StructureNames(const Computation& computation);
// The report of every optimal alignment of the last run.
std::string AllAlignmentsText(const Computation& computation);
// The last run's decomposition as JSON, indented by 1; with every polygon's
// agreement (the run's, Result().agreement) when the input has a reference
// alignment; the two structures' "names" (StructureName) last.
std::string DecompositionJsonText(const Computation& computation);
// The same with the given agreement (null: none).
std::string DecompositionJsonText(const Computation& computation, const DecompositionAgreement* agreement);

// The last run's decomposition as one self-contained web page
// (DecompositionHtml): the document of DecompositionJsonText, the regions
// coloured as "Colour Regions" colours them.
std::string DecompositionHtmlText(const Computation& computation);

// A structure's name as the outputs give it: its own name where its file or
// the example table gives one (a FASTA or dot-bracket header, a CT title, a
// Stockholm member), else the label it was given by (the operand).
std::string StructureName(const StructureSource& source);

// The alignment at a point in a standard alignment format, its rows named
// after the structures (StructureName), with a line saying where it is
// optimal and its score there. Throws InputError (AlignmentText).
std::string PointAlignmentText(const Computation& computation, const PointResult& point, AlignmentFormat format);
// The same for the given structures (AlignmentMember: the names and
// structures of the rows) and the scoring model the point is on.
std::string PointAlignmentText(const AlignmentMember& first, const AlignmentMember& second,
                               const ScoringModel& scoring, const PointResult& point, AlignmentFormat format);
// The alignment at a point for reading (AnnotatedAlignmentText: the rows
// with their structures in dot-bracket, led by their names), after a line
// with its score there: "Score at mismatch 1, gap 1 (match 1, indel 0.5):
// -26". Lines end with LF.
std::string PointAnnotatedText(const AlignmentMember& first, const AlignmentMember& second,
                               const ScoringModel& scoring, const PointResult& point);
std::string PointAnnotatedText(const Computation& computation, const PointResult& point);
// Every optimal alignment of the last run, one block per polygon titled
// "region-K" (K its number in the report), in a standard alignment format;
// with polygon (from 0) given, that polygon's block alone.
std::string AllAlignmentsFormatText(const Computation& computation, AlignmentFormat format,
                                    std::optional<int> polygon = std::nullopt);

}  // namespace zenphal
