/*
 * Holds the input rules shared by the front ends. These cover the titles and tags of the input
 * fields, reading score texts into a scoring model, range checks, attaching a reference, and
 * comparing how the two structures spell their bases. ReadScore turns an unreadable text into a
 * FieldError that keeps the field, the text and the problem apart, so each caller can word the
 * error its own way. ScoreFieldValues and ScoreFieldRoleOf map between input fields and the
 * scoring model in the two directions. The spelling helpers either warn about a case or T/U
 * difference, or normalise the bases to upper case with U.
 */
#include "computation/input.h"

#include <algorithm>
#include <vector>

#include "decomposition/decomposition.h"
#include "formats/score_text.h"

namespace zenphal {

// The point and plain variants of mismatch and gap share a title. The value after the switch is
// reached only for a value outside the enum.
std::string_view FieldTitle(InputField field) {
  switch (field) {
    case InputField::kRna1: return "RNA1";
    case InputField::kRna2: return "RNA2";
    case InputField::kMatch: return "match score";
    case InputField::kIndel: return "indel score";
    case InputField::kMismatchFrom: return "mismatch score range from";
    case InputField::kMismatchTo: return "mismatch score range to";
    case InputField::kGapFrom: return "gap score range from";
    case InputField::kGapTo: return "gap score range to";
    case InputField::kPointMismatch: return "mismatch score";
    case InputField::kPointGap: return "gap score";
    case InputField::kMismatch: return "mismatch score";
    case InputField::kGap: return "gap score";
    case InputField::kMatchFrom: return "match score range from";
    case InputField::kMatchTo: return "match score range to";
    case InputField::kIndelFrom: return "indel score range from";
    case InputField::kIndelTo: return "indel score range to";
  }
  return "input";
}

FieldError::FieldError(InputField field_, const std::string& message) : InputError(message), field(field_) {}

// The message is assembled from the title, so kMatch with text "x" reads "match score: 'x' "
// followed by the problem. The text and the problem are also kept separately.
FieldError::FieldError(InputField field_, std::string text_, std::string problem_)
    : InputError(std::string(FieldTitle(field_)) + ": '" + text_ + "' " + problem_),
      field(field_),
      text(std::move(text_)),
      problem(std::move(problem_)) {}

float ReadScore(InputField field, std::string_view text) {
  const auto value = ReadScoreField(text);
  if (!value) {
    throw FieldError(field, std::string(text), kNotAScore);
  }
  return *value;
}

InputField ValueField(ScoreKind kind) {
  switch (kind) {
    case ScoreKind::kMatch: return InputField::kMatch;
    case ScoreKind::kMismatch: return InputField::kMismatch;
    case ScoreKind::kIndel: return InputField::kIndel;
    case ScoreKind::kGap: return InputField::kGap;
  }
  return InputField::kMatch;
}

// upperEnd false, as in the one-argument calls, gives the from end of the range.
InputField RangeField(ScoreKind kind, bool upperEnd) {
  switch (kind) {
    case ScoreKind::kMatch: return upperEnd ? InputField::kMatchTo : InputField::kMatchFrom;
    case ScoreKind::kMismatch: return upperEnd ? InputField::kMismatchTo : InputField::kMismatchFrom;
    case ScoreKind::kIndel: return upperEnd ? InputField::kIndelTo : InputField::kIndelFrom;
    case ScoreKind::kGap: return upperEnd ? InputField::kGapTo : InputField::kGapFrom;
  }
  return InputField::kMismatchFrom;
}

// Tries each kind's value, from and to fields in turn. The structure fields and the two point
// fields match none of them and give nullopt.
std::optional<ScoreFieldRole> ScoreFieldRoleOf(InputField field) {
  using End = ScoreFieldRole::End;
  for (const ScoreKind kind : kScoreKinds) {
    if (field == ValueField(kind)) return ScoreFieldRole{kind, End::kValue};
    if (field == RangeField(kind)) return ScoreFieldRole{kind, End::kFrom};
    if (field == RangeField(kind, true)) return ScoreFieldRole{kind, End::kTo};
  }
  return std::nullopt;
}

bool IsBlank(std::string_view text) {
  // True for an empty text as well as one made only of spaces, tabs and line breaks.
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::string MissingValueProblem(const Plane& plane, ScoreKind kind) {
  return std::string("the ") + ScoreKindName(kind) + " score is off the plane (" + ScoreKindName(plane.x) + " x " +
         ScoreKindName(plane.y) + ") and has no default; give its value, such as 1";
}

// Off-plane scores come first, as single values in kScoreKinds order, followed by the plane's x
// and then its y, each as from and to. On the mismatch x gap plane that order is match, indel,
// mismatch from/to, gap from/to. The pointers stay valid only while scoring lives.
std::vector<std::pair<InputField, float*>> ScoreFieldValues(ScoringModel& scoring) {
  std::vector<std::pair<InputField, float*>> fields;
  for (const ScoreKind kind : kScoreKinds) {
    if (!scoring.plane.Spans(kind)) fields.emplace_back(ValueField(kind), &scoring.fixed.Of(kind));
  }
  for (const ScoreKind kind : {scoring.plane.x, scoring.plane.y}) {
    ScoreRange& range = scoring.RangeOf(kind);
    fields.emplace_back(RangeField(kind), &range.from);
    fields.emplace_back(RangeField(kind, true), &range.to);
  }
  return fields;
}

void ReadScores(const ScoreTexts& texts, ScoringModel& scoring) {
  // The scores are read into a local copy, so scoring changes only after all six texts read and
  // CheckRanges passes. The x range takes the mismatch texts and the y range the gap texts.
  ScoringModel read;
  read.fixed.match = ReadScore(InputField::kMatch, texts.match);
  read.fixed.indel = ReadScore(InputField::kIndel, texts.indel);
  read.x.from = ReadScore(InputField::kMismatchFrom, texts.mismatchFrom);
  read.x.to = ReadScore(InputField::kMismatchTo, texts.mismatchTo);
  read.y.from = ReadScore(InputField::kGapFrom, texts.gapFrom);
  read.y.to = ReadScore(InputField::kGapTo, texts.gapTo);
  CheckRanges(read);
  scoring = read;
}

std::optional<std::string> RangeProblem(const char* name, float from, float to) {
  const RangeFault fault = RangeFaultOf(from, to);
  if (fault == RangeFault::kNone) return std::nullopt;
  // Builds text such as "gap score range [from, to] " followed by the fault's reason.
  std::string text = std::string(name) + " range [";
  AppendScoreText(from, text);
  text += ", ";
  AppendScoreText(to, text);
  return text + "] " + RangeFaultReason(fault);
}

void CheckRanges(const ScoringModel& scoring) {
  const std::optional<ModelFault> fault = FirstFault(scoring);
  if (!fault) return;
  const std::string name = std::string(ScoreKindName(fault->kind)) + " score";
  if (fault->what == ModelFault::What::kPlane) {
    // A plane fault means both axes name the same kind. It is reported on that kind's from field,
    // as range faults are.
    throw FieldError(RangeField(fault->kind), "the plane is spanned by the " + name + " twice; it needs two scores");
  }
  const ScoreRange& range = scoring.RangeOf(fault->kind);
  throw FieldError(RangeField(fault->kind), *RangeProblem(name.c_str(), range.from, range.to));
}

void SetStructures(ComputationInput& input, const StructureSource& first, const StructureSource& second) {
  input.first = first;
  input.second = second;
  // The reference is derived again from the two sources, replacing any earlier one.
  input.reference = SharedAlignmentReference(first, second);
}

void CheckReference(const ComputationInput& input) {
  // Without a reference there is nothing to check.
  if (input.reference) CheckReferenceFits(*input.reference, input.first.bases, input.second.bases);
}

namespace {

// Folds lower case to upper case and then T to U, so 't' becomes 'U'. Every other character is
// left as it is.
char NormalisedBase(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return c == 'T' ? 'U' : c;
}

struct Spelling {
  size_t lower = 0, upper = 0;  // letters of each case
  size_t t = 0, u = 0;          // T or t, U or u
};

Spelling SpellingOf(std::string_view bases) {
  Spelling s;
  for (char c : bases) {
    if (c >= 'a' && c <= 'z') ++s.lower;
    if (c >= 'A' && c <= 'Z') ++s.upper;
    if (c == 'T' || c == 't') ++s.t;
    if (c == 'U' || c == 'u') ++s.u;
  }
  return s;
}

}  // namespace

std::optional<std::string> BaseSpellingWarning(const ComputationInput& input) {
  const Spelling a = SpellingOf(input.first.bases), b = SpellingOf(input.second.bases);
  const size_t shorter = std::min(input.first.bases.size(), input.second.bases.size());
  // At least 4, and at least a tenth of the shorter length rounded up: a shorter length of 25
  // gives 4, and 100 gives 10.
  const size_t many = std::max<size_t>(4, (shorter + 9) / 10);
  std::vector<std::string> ways;
  // One mostly in lower case and the other mostly in upper case.
  const bool firstLower = a.lower >= many && a.lower > a.upper && b.upper >= many && b.upper > b.lower;
  const bool secondLower = b.lower >= many && b.lower > b.upper && a.upper >= many && a.upper > a.lower;
  if (firstLower || secondLower) {
    ways.push_back((firstLower ? input.first.label : input.second.label) + " is written in lower case and " +
                   (firstLower ? input.second.label : input.first.label) + " in upper case");
  }
  // One with T and no U, the other with U and no T.
  const bool firstT = a.t >= many && a.u == 0 && b.u >= many && b.t == 0;
  const bool secondT = b.t >= many && b.u == 0 && a.u >= many && a.t == 0;
  if (firstT || secondT) {
    ways.push_back((firstT ? input.first.label : input.second.label) + " has T where " + (firstT ? input.second.label : input.first.label) +
                   " has U");
  }
  if (ways.empty()) return std::nullopt;
  std::string text = ways.front();
  // There are at most two reasons, joined by ", and".
  if (ways.size() > 1) text += ", and " + ways[1];
  return text + "; bases are compared exactly as written, so these bases mismatch";
}

void NormaliseBaseText(std::string& text) {
  for (char& c : text) c = NormalisedBase(c);
}

void NormaliseBases(ComputationInput& input) {
  NormaliseBaseText(input.first.bases);
  NormaliseBaseText(input.second.bases);
  // The reference rows are normalised along with the bases, so they stay spelt like the structures
  // they align.
  if (input.reference) {
    NormaliseBaseText(input.reference->top);
    NormaliseBaseText(input.reference->bottom);
  }
}

}  // namespace zenphal
