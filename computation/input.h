#pragma once
// The input of one computation: two structures as read and the scoring model
// (engine/scoring_model.h: the fixed scores, the plane and the rectangle of it
// to decompose). Its checks live here, once, for every front end; the front
// ends only name the fields their own way.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/errors.h"
#include "computation/score_roles.h"
#include "engine/scoring_model.h"
#include "formats/pairwise_reference.h"
#include "formats/structure_source.h"

namespace zenphal {

// The fields of a computation's input (and of a point query), so that an
// error can say which one is wrong and a front end can point at it.
enum class InputField {
  kRna1,
  kRna2,
  kMatch,
  kIndel,
  kMismatchFrom,
  kMismatchTo,
  kGapFrom,
  kGapTo,
  kPointMismatch,  // the point of a query
  kPointGap,
  // The fields of scores that take the other role on another plane: a fixed
  // mismatch or gap score, a range of match or indel scores.
  kMismatch,
  kGap,
  kMatchFrom,
  kMatchTo,
  kIndelFrom,
  kIndelTo,
};

// A field's name in messages: "match score", "mismatch score range from", ...
std::string_view FieldTitle(InputField field);

// Input the user can correct, naming the field. For a score field, text is
// the text as given and problem what is wrong with it, so that a front end
// can word the message its own way; what() is a whole message either way.
class FieldError : public InputError {
 public:
  FieldError(InputField field, const std::string& message);
  FieldError(InputField field, std::string text, std::string problem);
  InputField field;
  std::string text;
  std::string problem;
};

// The field where a score is given: ValueField for a score off the plane
// (kMatch, kMismatch, kIndel, kGap), RangeField for an end of the range of
// one of the plane's (kMismatchFrom, ...; the lower end is where a fault of
// the range is shown).
InputField ValueField(ScoreKind kind);
InputField RangeField(ScoreKind kind, bool upperEnd = false);

// Which score a score field gives, and how: its value, or an end of its
// range. nullopt for the structures and the point of a query.
struct ScoreFieldRole {
  ScoreKind kind;
  enum class End { kValue, kFrom, kTo } end;
  bool operator==(const ScoreFieldRole&) const = default;
};
std::optional<ScoreFieldRole> ScoreFieldRoleOf(InputField field);

// The model's score fields in the order the dialogs show them, each with the
// value it holds: the fixed scores in score order, then the plane's x range
// and y range, lower end first (on the default plane match, indel, mismatch
// from, to, gap from, to). The pointers point into scoring.
std::vector<std::pair<InputField, float*>> ScoreFieldValues(ScoringModel& scoring);

// The six score fields as texts, the dialogs' and the command line's view of
// the scoring model on its default plane, with the model's defaults as the
// dialogs show them.
struct ScoreTexts {
  std::string match = kDefaultMatchText;
  std::string indel = kDefaultIndelText;
  std::string mismatchFrom = kDefaultRangeFromText;
  std::string mismatchTo = kDefaultRangeToText;
  std::string gapFrom = kDefaultRangeFromText;
  std::string gapTo = kDefaultRangeToText;
};

struct ComputationInput {
  // The two structures as the readers give them (CRnaStructure is built from
  // each), with where they come from; label names each in messages: the
  // dialog's boxes ("RNA1", "RNA2"), or the command's operands.
  StructureSource first = SourceOf({}, "RNA1");
  StructureSource second = SourceOf({}, "RNA2");
  ScoringModel scoring;  // the model's defaults unless set
  // A curated alignment of the two structures to compare every optimal
  // alignment with (agreement/agreement.h); none by default.
  std::optional<PairwiseReference> reference;

  bool operator==(const ComputationInput&) const = default;
};

// Why a text is not a score, as every front end says it.
inline constexpr const char* kNotAScore =
    "is not a non-negative decimal number (digits with at most one '.', at most 9 digits on either side)";

// A score as users type it: a non-negative decimal number, white space
// around it ignored, read exactly as the dialogs always have (ParseScoreText).
// Throws FieldError naming the field.
float ReadScore(InputField field, std::string_view text);

// Reads the six texts into the model's fixed match and indel scores and the
// ranges of its mismatch x gap plane, then checks the model (CheckRanges).
// Throws FieldError for the first field that is wrong; the model is
// unchanged then.
void ReadScores(const ScoreTexts& texts, ScoringModel& scoring);

// Reads the score fields of a plane (ScoreFieldValues' fields, in its order)
// from textOf(field) into a model with that plane, and checks it
// (CheckRanges), as ReadScores reads the six texts of the default plane. A
// score off the plane without a default (mismatch, gap; RoleOf) whose text
// is empty or white space throws FieldError at its field: "the mismatch
// score is off the plane (indel x gap) and has no default; give its value,
// such as 1". Any other wrong field throws as ReadScore and CheckRanges do,
// the first one in field order.
template <typename TextOf>
ScoringModel ReadScoreFields(const Plane& plane, TextOf&& textOf);
// The message for a required score left empty.
std::string MissingValueProblem(const Plane& plane, ScoreKind kind);
bool IsBlank(std::string_view text);

// Why a range cannot be decomposed (RangeFaultOf), with its name and its
// ends written as the reports write scores (AppendScoreText): "mismatch score
// range [0, 0.005] is narrower than 0.01; ...", or nullopt when it can.
std::optional<std::string> RangeProblem(const char* name, float from, float to);

// Checks the scoring model (FirstFault): throws FieldError (at the range's
// ScoreField: kMismatchFrom or kGapFrom on the default plane) with
// RangeProblem's text for a range the search cannot decompose: not finite,
// below 0, empty or inverted, narrower than 0.01, x's range first; or for a
// plane that names one score twice.
void CheckRanges(const ScoringModel& scoring);
inline void CheckRanges(const ComputationInput& input) { CheckRanges(input.scoring); }

// Puts two structures as read (with their labels and origins) into input, with
// their reference alignment when both come from one alignment of a
// Stockholm file (SharedAlignmentReference), else none; the scores stay as
// they are.
void SetStructures(ComputationInput& input, const StructureSource& first, const StructureSource& second);

// Throws InputError when the input's reference is not an alignment of its
// two structures (CheckReferenceFits); nothing when it has none.
void CheckReference(const ComputationInput& input);

// Bases are compared exactly as written: 'a' and 'A' mismatch, so do 'T' and
// 'U'. When the two structures are written apart in just that way for many
// bases (one mostly in lower case and the other mostly in upper case, or one
// with T and the other with U, for at least a tenth of the shorter one's
// bases and at least 4), a warning naming both labels and what normalising would do;
// nullopt otherwise.
std::optional<std::string> BaseSpellingWarning(const ComputationInput& input);

// Upper case, T as U, for both structures' bases and the reference's rows
// (--normalise-bases): other characters stay as they are.
void NormaliseBases(ComputationInput& input);
// The same for one text of bases (or a reference row).
void NormaliseBaseText(std::string& text);

template <typename TextOf>
ScoringModel ReadScoreFields(const Plane& plane, TextOf&& textOf) {
  ScoringModel read;
  read.plane = plane;
  read.fixed = PointScores{0.0f, 0.0f, 0.0f, 0.0f};
  for (const auto& [field, value] : ScoreFieldValues(read)) {
    const std::string text = textOf(field);
    const ScoreFieldRole role = *ScoreFieldRoleOf(field);
    if (role.end == ScoreFieldRole::End::kValue && RoleOf(plane, role.kind) == ScoreRole::kRequiredValue &&
        IsBlank(text)) {
      throw FieldError(field, MissingValueProblem(plane, role.kind));
    }
    *value = ReadScore(field, text);
  }
  CheckRanges(read);
  return read;
}

}  // namespace zenphal
