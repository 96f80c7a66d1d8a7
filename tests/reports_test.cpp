/*
 * Checks the text reports built from alignment counts and decompositions: a point report for one
 * alignment at one score point, and a report listing every optimal alignment of a decomposition.
 * Expected texts are compared whole or by fragments, with CRLF line ends, whole scores written
 * without a point and fractional ones to three digits. Alignments are either filled in by hand or
 * taken from a decomposition run with a real aligner over a small rectangle.
 */
#include "output/reports.h"

#include <gtest/gtest.h>

#include <string>

#include "decomposition/decomposition.h"
#include "engine/aligner.h"

namespace zenphal {
namespace {

// Both rows are stored back to front because the report prints them reversed, so "ACGU" comes out
// as A|C|G|U|. The column count is the top row's length, and the pair counts stay zero.
CAlignment Unpaired(const std::string& top, const std::string& bottom, int match, int mismatch) {
  CAlignment r;
  r.rows.topRow.assign(top.rbegin(), top.rend());
  r.rows.bottomRow.assign(bottom.rbegin(), bottom.rend());
  r.rows.columnCount = static_cast<int16_t>(top.size());
  r.matchCount = static_cast<int16_t>(match);
  r.mismatchCount = static_cast<int16_t>(mismatch);
  return r;
}

TEST(PointReport, WorkedExample) {
  const CAlignment r = Unpaired("ACGU", "ACGA", 3, 1);
  // The four-score form takes match, indel, mismatch and gap in that order, while the text lists
  // them as match, mismatch, indel, gap.
  EXPECT_EQ(PointReport(2.0f, 1.0f, 1.5f, 0.25f, r),
            "MatchScore:2\r\nMismatchScore:1.500\r\nIndelScore:1\r\nGapScore:0.250"
            "\r\n\r\nThe optimal alignment is:\r\n\r\n"
            "Match Number:3\r\nMismatch Number:1\r\nIndel Number:0\r\nGap Number:0\r\nPair Match Number:0"
            "\r\nPair Mismatch Number:0\r\nPair Indel Number:0\r\n\r\nA|C|G|U|\r\nA|C|G|A|");
}

TEST(PointReport, EmptyAlignmentEndsWithThreeLineBreaks) {
  // A default alignment has no columns, so both row lines are empty and only their line breaks
  // remain.
  const std::string text = PointReport(1.0f, 0.5f, 0.0f, 0.0f, CAlignment{});
  EXPECT_TRUE(text.ends_with("Pair Indel Number:0\r\n\r\n\r\n")) << text;
}

TEST(PointReport, PairColumnsAreTakenOutOfTheColumnCounts) {
  CAlignment r;
  r.matchCount = 10;
  r.pairMatchCount = 3;
  r.mismatchCount = 4;
  r.pairMismatchCount = 1;
  r.indelCount = 6;
  r.pairIndelCount = 2;
  const std::string text = PointReport(1.0f, 0.5f, 0.0f, 0.0f, r);
  // Each plain count loses twice its pair count: 10 - 2*3 = 4 matches, 4 - 2*1 = 2 mismatches and
  // 6 - 2*2 = 2 indels. The pair counts themselves are printed unchanged.
  EXPECT_NE(text.find("Match Number:4\r\nMismatch Number:2\r\nIndel Number:2\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nPair Match Number:3\r\n"), std::string::npos);
}

TEST(AllAlignmentsReport, OneAlignmentOptimalEverywhere) {
  const CRnaStructure a("A", ""), b("A", "");
  CAligner aligner(a, b, ScoringModel::WithMatchAndIndel(1.0f, 0.5f));
  CDecomposition d;
  d.Init(0.0f, 2.5f, 0.0f, 2.0f);
  d.SetAligner(&aligner);
  d.Run();
  ASSERT_EQ(d.PolygonCount(), 1);
  // An empty stem text still gets its own line, hence the blank line after each "A". The mismatch
  // and gap ranges are the rectangle given to Init, and each listed alignment ends with its two
  // rows and a blank line.
  EXPECT_EQ(AllAlignmentsReport(a, b, 1.0f, 0.5f, d),
            "The first RNA secondary structure is:\r\n\r\nA\r\n"
            "\r\n\r\nThe second RNA secondary structure is:\r\n\r\nA\r\n"
            "\r\n\r\nMatch score is:1\r\nIndel score is:0.500"
            "\r\nMismatch score range is [ 0 , 2.500 ]\r\nGap score range is [ 0 , 2 ]"
            "\r\n\r\nThere are 1 optimal alignments in parametric space:\r\n"
            "\r\nThe 1 optimal alignment is:"
            "\r\nMatch Number:1\r\nMismatch Number:0\r\nIndel Number:0\r\nGap Number:0\r\nPair Match Number:0"
            "\r\nPair Mismatch Number:0\r\nPair Indel Number:0\r\n\r\nA|\r\nA|\r\n\r\n");
}

// On another plane the point report gives the four scores of the point and
// names the plane; on the default one it is the report above.
TEST(PointReport, OtherPlaneNamesItsScores) {
  const CAlignment r = Unpaired("ACGU", "ACGA", 3, 1);
  ScoringModel m;
  m.plane = Plane{ScoreKind::kIndel, ScoreKind::kGap};
  m.fixed = PointScores{.match = 2.0f, .indel = 0.0f, .mismatch = 1.5f, .gap = 0.0f};
  // On the indel-by-gap plane, the point's x becomes the indel score (0.75) and y the gap score
  // (3). These replace the fixed indel and gap values of 0.
  EXPECT_TRUE(PointReport(m, 0.75f, 3.0f, r)
                  .starts_with("MatchScore:2\r\nMismatchScore:1.500\r\nIndelScore:0.750\r\nGapScore:3"
                               "\r\nPlane:IndelScore x GapScore\r\n\r\nThe optimal alignment is:"));
  ScoringModel standard;
  standard.fixed = PointScores{.match = 2.0f, .indel = 1.0f, .mismatch = 0.0f, .gap = 0.0f};
  // A default model reads x as mismatch and y as gap, so it gives exactly the text of the
  // four-score form.
  EXPECT_EQ(PointReport(standard, 1.5f, 0.25f, r), PointReport(2.0f, 1.0f, 1.5f, 0.25f, r));
}

// The fixed scores in score order, the plane's ranges x first, and the
// plane named.
TEST(AllAlignmentsReport, OtherPlaneNamesItsScoresAndFixedValues) {
  const CRnaStructure a("A", ""), b("A", "");
  ScoringModel m;
  m.plane = Plane{ScoreKind::kGap, ScoreKind::kMatch};
  m.fixed = PointScores{.match = 0.0f, .indel = 0.5f, .mismatch = 1.0f, .gap = 0.0f};
  m.x = ScoreRange{0.0f, 4.0f};
  CAligner aligner(a, b, m);
  CDecomposition d;
  d.Init(0.0f, 4.0f, 0.0f, 2.0f);
  d.SetAligner(&aligner);
  d.Run();
  ASSERT_EQ(d.PolygonCount(), 1);
  // The plane's two scores appear only as ranges, x first, and so drop out of the single-value
  // lines, which hold the fixed mismatch and indel.
  const std::string text = AllAlignmentsReport(a, b, m, d);
  EXPECT_NE(text.find("\r\n\r\nMismatch score is:1\r\nIndel score is:0.500"
                      "\r\nGap score range is [ 0 , 4 ]\r\nMatch score range is [ 0 , 2 ]"
                      "\r\nThe plane is Gap score (x) by Match score (y)\r\n\r\nThere are 1 optimal"),
            std::string::npos)
      << text;
}

TEST(AllAlignmentsReport, EmptyDecompositionEndsAfterTheCount) {
  const CRnaStructure a("ACG", "0 2 1"), b("U", "");
  const CDecomposition d;
  // This decomposition was never run, so it holds no polygons and the report stops after the count
  // line.
  const std::string text = AllAlignmentsReport(a, b, 2.0f, 1.0f, d);
  EXPECT_TRUE(text.ends_with("\r\n\r\nThere are 0 optimal alignments in parametric space:\r\n")) << text;
  // The first structure's stem text is printed on the line under its bases.
  EXPECT_NE(text.find("ACG\r\n0 2 1\r\n\r\nThe second"), std::string::npos);
}

}  // namespace
}  // namespace zenphal
