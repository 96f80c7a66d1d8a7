/*
 * Adapts the FastAligner fill to the PointAligner interface and turns a filled alignment into
 * feature counts. The constructor checks the two lengths, builds the fill over both structures and
 * fixes end-free mode from the model. Compute hands the current cancel flag and point scores to
 * the fill, then runs CountFeatures over the rows it produced. Region and foresight hints are
 * turned from plane points into the model's plane or full score sets before the fill sees them;
 * the other members forward to the fill unchanged. CountFeatures reads rows stored last column
 * first, so it walks both structures from their last base backwards.
 */
#include "engine/aligner.h"

#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/fill/fast_aligner.h"

namespace zenphal {

CAligner::CAligner(const CRnaStructure& first_, const CRnaStructure& second_, const ScoringModel& model)
    : PointAligner(model), first(first_), second(second_) {
  // Runs before the fill is built, so a pair that fails the check never builds it.
  CheckAlignableLengths(first, second);
  fill_ = std::make_unique<FastAligner>(first, second);
  fill_->SetEndFree(model.mode == AlignmentMode::kEndFree);
}

CAligner::~CAligner() = default;

void CAligner::Compute(CAlignment& record) {
  // Passed again at every Compute, so a flag set through SetCancelFlag after construction still
  // reaches the fill.
  fill_->SetCancelFlag(GetCancelFlag());
  fill_->Compute(Scores(), record.rows);
  // The counts use the model's mode, the same one that set end-free filling at construction.
  CountFeatures(first, second, record, Model().mode);
}

float CAligner::AlignIntervals(int start1, int end1, int start2, int end2, AlignedRows& rows) {
  return fill_->AlignIntervals(Scores(), Interval{start1, end1, start2, end2}, rows);
}

void CAligner::ExpectRegion(float xFrom, float xTo, float yFrom, float yTo) {
  fill_->ExpectRegion(Model().plane, xFrom, xTo, yFrom, yTo);
}

void CAligner::Foresee(const std::vector<Point>& points) {
  std::vector<PointScores> scores;
  scores.reserve(points.size());
  for (const Point& p : points) {
    // Clamped as SetPoint clamps, so a foreseen point and a later SetPoint at the same place give
    // the same scores.
    const Point at = Clamped(p);
    scores.push_back(Model().At(at.x, at.y));
  }
  fill_->Foresee(std::move(scores));
}

void CAligner::SetThreadCount(int threads) { fill_->SetThreadCount(threads); }
void CAligner::SetFillKernel(FillKernel kernel) { fill_->SetFillKernel(kernel); }
FillKernel CAligner::ActiveFillKernel() const { return fill_->ActiveFillKernel(); }
int CAligner::ActiveThreads() const { return fill_->ActiveThreads(); }
size_t CAligner::TableBytes() const { return fill_->TableBytes(); }
size_t CAligner::OrderBytes() const { return fill_->OrderBytes(); }
void CAligner::SetLazyInteriors(bool on) { fill_->SetLazyInteriors(on); }
void CAligner::SetSinglePointBoundsFrom(double cells) { fill_->SetSinglePointBoundsFrom(cells); }
double CAligner::LastComputeCells() const { return fill_->LastCells(); }

void CountFeatures(const CRnaStructure& s1, const CRnaStructure& s2, CAlignment& record, AlignmentMode mode) {
  const AlignedRows& rows = record.rows;
  const size_t columns = rows.topRow.size();
  // The counted columns: all of them, or in end-free mode those from the
  // first to the last column that holds a base of each structure (c counts
  // from the last column, as the rows are stored). [countedLast, countedFirst]
  // in storage order; empty when no column holds two bases.
  size_t countedLast = 0, countedFirst = columns;  // storage positions, countedFirst exclusive
  // Example in storage order: top "_AC_" and bottom "GA_C" have only column 1 holding two bases,
  // so countedLast is 1 and countedFirst is 2. Column 0, the last in reading order, is trailing
  // with one bottom base. Columns 2 and 3 lead, with one top and one bottom base.
  if (mode == AlignmentMode::kEndFree) {
    const auto both = [&](size_t c) { return rows.topRow[c] != '_' && rows.bottomRow[c] != '_'; };
    size_t c = 0;
    while (c < columns && !both(c)) ++c;
    if (c == columns) {
      countedLast = countedFirst = columns;
    } else {
      countedLast = c;
      // The loop below stops at the latest storage column holding two bases; one exists because
      // column c is one.
      size_t e = columns;
      while (!both(e - 1)) --e;
      countedFirst = e;
    }
  }
  const auto counted = [&](size_t c) { return c >= countedLast && c < countedFirst; };
  // Where each base stands (storage position), for the partners of bases in
  // counted gap columns.
  std::vector<int> column1(static_cast<size_t>(s1.length), -1), column2(static_cast<size_t>(s2.length), -1);
  // Storage position 0 is the last column, so base indices are handed out from each structure's
  // last base downwards.
  int p1 = s1.length - 1;
  int p2 = s2.length - 1;
  for (size_t c = 0; c < columns; ++c) {
    const bool topBase = rows.topRow[c] != '_';
    const bool bottomBase = rows.bottomRow[c] != '_';
    // Keeps p1 and p2 from going below 0 before they index column1 and column2.
    if ((topBase && p1 < 0) || (bottomBase && p2 < 0)) {
      throw InternalError("alignment rows hold more bases than the structures");
    }
    if (topBase) column1[static_cast<size_t>(p1--)] = static_cast<int>(c);
    if (bottomBase) column2[static_cast<size_t>(p2--)] = static_cast<int>(c);
  }
  const auto inCountedGap = [&](const std::vector<int>& where, int base) {
    const int c = where[static_cast<size_t>(base)];
    return c >= 0 && counted(static_cast<size_t>(c)) && (rows.topRow[static_cast<size_t>(c)] == '_' ||
                                                         rows.bottomRow[static_cast<size_t>(c)] == '_');
  };
  EndColumns ends;
  // Second pass: q1 and q2 get each column's base indices in the same order as the first pass.
  p1 = s1.length - 1;
  p2 = s2.length - 1;
  long match = 0, mismatch = 0, indel = 0, pairMatchColumns = 0, pairMismatchColumns = 0, pairedInGaps = 0;
  for (size_t c = 0; c < columns; ++c) {
    const bool topBase = rows.topRow[c] != '_';
    const bool bottomBase = rows.bottomRow[c] != '_';
    const int q1 = topBase ? p1-- : -1;
    const int q2 = bottomBase ? p2-- : -1;
    if (!counted(c)) {
      // An end column (end-free mode only); with no counted column at all,
      // every column leads.
      const bool trailing = c < countedLast && countedLast < columns;
      (trailing ? ends.trailingTop : ends.leadingTop) += topBase ? 1 : 0;
      (trailing ? ends.trailingBottom : ends.leadingBottom) += bottomBase ? 1 : 0;
      continue;
    }
    if (!topBase || !bottomBase) {
      ++indel;
      // A pair counts as a pair indel when both its bases stand in counted
      // gap columns (a base whose partner is in an end column is a plain
      // indel column).
      if (topBase && s1.IsPaired(q1) && inCountedGap(column1, s1.partner[q1])) ++pairedInGaps;
      if (bottomBase && s2.IsPaired(q2) && inCountedGap(column2, s2.partner[q2])) ++pairedInGaps;
      continue;
    }
    const bool paired1 = s1.IsPaired(q1);
    const bool paired2 = s2.IsPaired(q2);
    if (!paired1 && !paired2) {
      (s1.sequence[q1] == s2.sequence[q2] ? match : mismatch) += 1;
    } else if (paired1 && paired2) {
      // An aligned pair of pairs is met twice, at the column of q1, q2 and at the column of their
      // partners, with the same outcome both times. So the pair counters count columns and are
      // halved at the end.
      if (s1.sequence[q1] == s2.sequence[q2] && s1.sequence[s1.partner[q1]] == s2.sequence[s2.partner[q2]]) {
        ++match;
        ++pairMatchColumns;
      } else {
        ++mismatch;
        ++pairMismatchColumns;
      }
    } else {
      throw InternalError("alignment column " + std::to_string(c) + " holds a paired base over an unpaired one");
    }
  }
  // Counts maximal runs of '_' within the counted columns; a run that starts at countedLast counts
  // even when the gap continues into the end columns. Example: a counted row "A__C_" gives 2.
  const auto gapRuns = [&](const std::string& row) {
    long runs = 0;
    for (size_t c = countedLast; c < countedFirst; ++c) {
      if (row[c] == '_' && (c == countedLast || row[c - 1] != '_')) ++runs;
    }
    return runs;
  };
  record.matchCount = static_cast<int16_t>(match);
  record.mismatchCount = static_cast<int16_t>(mismatch);
  record.indelCount = static_cast<int16_t>(indel);
  record.gapCount = static_cast<int16_t>(gapRuns(rows.topRow) + gapRuns(rows.bottomRow));
  // Halved: each aligned pair of pairs added two columns, and each pair lying in gaps was counted
  // once from each of its bases.
  record.pairMatchCount = static_cast<int16_t>(pairMatchColumns / 2);
  record.pairMismatchCount = static_cast<int16_t>(pairMismatchColumns / 2);
  record.pairIndelCount = static_cast<int16_t>(pairedInGaps / 2);
  record.ends = ends;
}

}  // namespace zenphal
