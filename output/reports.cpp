/*
 * Builds the plain-text reports, with CRLF line ends: one alignment at a point, and every
 * alignment of a decomposition. Both reports write each alignment through AppendAlignmentBlock.
 * The overloads that take a match and an indel score build a model from them and forward to the
 * model forms. WithLineEnds turns the finished CRLF text into LF text when asked.
 */
#include "output/reports.h"

#include "formats/score_text.h"

namespace zenphal {
namespace {

// Walks the stored row backwards and appends '|' after each column, so a stored "UGCA" is written
// as "A|C|G|U|".
void AppendRowInReadingOrder(const std::string& storedRow, std::string& text) {
  for (auto c = storedRow.rbegin(); c != storedRow.rend(); ++c) {
    text.push_back(*c);
    text.push_back('|');
  }
}

}  // namespace

// Each count is narrowed to int16_t for AppendShortDecimal.
void AppendAlignmentBlock(const CAlignment& r, std::string& text, AlignmentMode mode) {
  const auto count = [&text](const char* label, int value) {
    text += label;
    AppendShortDecimal(static_cast<int16_t>(value), text);
  };
  // Twice the pair count is subtracted from the match, mismatch and indel counts; for example,
  // matchCount 10 with pairMatchCount 3 writes 4.
  count("Match Number:", r.matchCount - 2 * r.pairMatchCount);
  count("\r\nMismatch Number:", r.mismatchCount - 2 * r.pairMismatchCount);
  count("\r\nIndel Number:", r.indelCount - 2 * r.pairIndelCount);
  count("\r\nGap Number:", r.gapCount);
  count("\r\nPair Match Number:", r.pairMatchCount);
  count("\r\nPair Mismatch Number:", r.pairMismatchCount);
  count("\r\nPair Indel Number:", r.pairIndelCount);
  text += "\r\n\r\n";
  AppendRowInReadingOrder(r.rows.topRow, text);
  text += "\r\n";
  AppendRowInReadingOrder(r.rows.bottomRow, text);
  // In end-free mode each line gives the first structure's count, then a comma and the second's,
  // for example "Leading End Columns (first, second):3,0".
  if (mode == AlignmentMode::kEndFree) {
    count("\r\nLeading End Columns (first, second):", r.ends.leadingTop);
    text += ",";
    AppendShortDecimal(r.ends.leadingBottom, text);
    count("\r\nTrailing End Columns (first, second):", r.ends.trailingTop);
    text += ",";
    AppendShortDecimal(r.ends.trailingBottom, text);
  }
}

namespace {

// "Match", "Mismatch", "Indel", "Gap": a score's name as the reports write it.
std::string TitleOf(ScoreKind kind) {
  std::string name = ScoreKindName(kind);
  // Shifts the first letter from lower case to upper case, so "mismatch" becomes "Mismatch".
  name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

// Sets only the match and indel scores and leaves every other field as a default-constructed
// ScoringModel has it.
ScoringModel DefaultPlaneModel(float matchScore, float indelScore) {
  ScoringModel model;
  model.fixed.match = matchScore;
  model.fixed.indel = indelScore;
  return model;
}

}  // namespace

std::string PointReport(float matchScore, float indelScore, float x, float y, const CAlignment& record) {
  return PointReport(DefaultPlaneModel(matchScore, indelScore), x, y, record);
}

std::string PointReport(const ScoringModel& model, float x, float y, const CAlignment& record) {
  // The four scores are taken at the point and written in score order, each as, for example,
  // "MatchScore:1", with no space. The plane and mode lines appear only when they differ from the
  // defaults.
  const PointScores scores = model.At(x, y);
  std::string text;
  for (const ScoreKind kind : kScoreKinds) {
    if (!text.empty()) text += "\r\n";
    text += TitleOf(kind) + "Score:";
    AppendScoreText(scores.Of(kind), text);
  }
  if (model.plane != kMismatchGapPlane) {
    text += "\r\nPlane:" + TitleOf(model.plane.x) + "Score x " + TitleOf(model.plane.y) + "Score";
  }
  if (model.mode != AlignmentMode::kGlobal) text += std::string("\r\nMode:") + AlignmentModeName(model.mode);
  text += "\r\n\r\nThe optimal alignment is:\r\n\r\n";
  AppendAlignmentBlock(record, text, model.mode);
  return text;
}

std::string AllAlignmentsReport(const CRnaStructure& first, const CRnaStructure& second, float matchScore,
                                float indelScore, const CDecomposition& d) {
  return AllAlignmentsReport(first, second, DefaultPlaneModel(matchScore, indelScore), d);
}

std::string AllAlignmentsReport(const CRnaStructure& first, const CRnaStructure& second, const ScoringModel& model,
                                const CDecomposition& d) {
  std::string text = "The first RNA secondary structure is:\r\n\r\n";
  text += first.sequence + "\r\n" + first.stemText;
  text += "\r\n\r\nThe second RNA secondary structure is:\r\n\r\n";
  text += second.sequence + "\r\n" + second.stemText;
  text += "\r\n";
  // The fixed scores in score order, then the plane's ranges, x first (the
  // decomposition's rectangle: mismatchFrom... name its x range).
  for (const ScoreKind kind : kScoreKinds) {
    if (model.plane.Spans(kind)) continue;
    text += "\r\n" + TitleOf(kind) + " score is:";
    AppendScoreText(model.fixed.Of(kind), text);
  }
  const auto range = [&text](ScoreKind kind, float from, float to) {
    text += "\r\n" + TitleOf(kind) + " score range is [ ";
    AppendScoreText(from, text);
    text += " , ";
    AppendScoreText(to, text);
    text += " ]";
  };
  range(model.plane.x, d.mismatchFrom, d.mismatchTo);
  range(model.plane.y, d.gapFrom, d.gapTo);
  if (model.plane != kMismatchGapPlane) {
    text += "\r\nThe plane is " + TitleOf(model.plane.x) + " score (x) by " + TitleOf(model.plane.y) + " score (y)";
  }
  if (model.mode == AlignmentMode::kEndFree) {
    text += "\r\nThe alignment is end-free: gap columns before the first and after the last column holding two "
            "bases cost nothing";
  }
  text += "\r\n\r\nThere are ";
  // The polygon count and each number k are narrowed to int16_t for AppendShortDecimal.
  AppendShortDecimal(static_cast<int16_t>(d.PolygonCount()), text);
  text += " optimal alignments in parametric space:\r\n";
  for (int k = 1; k <= d.PolygonCount(); ++k) {
    text += "\r\nThe ";
    AppendShortDecimal(static_cast<int16_t>(k), text);
    text += " optimal alignment is:\r\n";
    // Polygons are numbered from 1 in the text but indexed from 0.
    AppendAlignmentBlock(d.Polygon(k - 1), text, model.mode);
    text += "\r\n\r\n";
  }
  return text;
}

// Drops only the carriage return of each CRLF pair, so a lone CR stays. The copy is made in place:
// kept never passes i, so no character is overwritten before it is read. For example, "a\r\nb"
// becomes "a\nb".
std::string WithLineEnds(std::string text, LineEnds ends) {
  if (ends == LineEnds::kCrLf) return text;
  size_t kept = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    text[kept++] = text[i];
  }
  text.resize(kept);
  return text;
}

}  // namespace zenphal
