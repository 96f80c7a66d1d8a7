/*
 * Tests how a PolygonRecord tracks the directions still open around a polygon as flat pairs of
 * angle bounds in openBounds, with their total width kept in openAngle. MarkExplored cuts a range
 * out of those intervals, SplitAt adds a bound without exploring anything, and NextAngle drops
 * slivers before picking the midpoint of the first interval left.
 */
#include <gtest/gtest.h>

#include <vector>

#include "decomposition/polygon.h"

namespace zenphal {
namespace {

// The caller keeps openAngle equal to the summed widths of the pairs, e.g. {0, 1, 2, 3} gives 2.
PolygonRecord WithOpen(std::vector<float> bounds, float openAngle) {
  PolygonRecord r;
  r.openBounds = std::move(bounds);
  r.openAngle = openAngle;
  return r;
}

// A fresh record acts as one open interval over the full circle, 0 to 6.28318.
TEST(OpenDirections, FreshRecordPointsRightAndIsOpen) {
  PolygonRecord r;
  EXPECT_EQ(r.NextAngle(), 0.0f);
  EXPECT_FALSE(r.IsComplete());
  EXPECT_EQ(r.witness.x, -1.0f);
  EXPECT_EQ(r.openAngle, 6.28318f);
}

TEST(OpenDirections, FirstMarkOnAFreshRecord) {
  PolygonRecord fromZero;
  fromZero.MarkExplored(0.0f, 2.0f);
  EXPECT_EQ(fromZero.openBounds, (std::vector<float>{2.0f, 6.28318f}));
  EXPECT_FLOAT_EQ(fromZero.openAngle, 4.28318f);

  PolygonRecord inside;
  inside.MarkExplored(1.0f, 2.0f);
  // A mark strictly inside splits the circle in two: 6.28318 − 1 leaves 5.28318 open.
  EXPECT_EQ(inside.openBounds, (std::vector<float>{0.0f, 1.0f, 2.0f, 6.28318f}));
  EXPECT_FLOAT_EQ(inside.openAngle, 5.28318f);
}

TEST(OpenDirections, MarkAcrossTwoIntervals) {
  PolygonRecord r = WithOpen({0, 1, 2, 3}, 2.0f);
  // Both intervals are trimmed, 0.5 off each, leaving 1 of the 2.
  r.MarkExplored(0.5f, 2.5f);
  EXPECT_EQ(r.openBounds, (std::vector<float>{0.0f, 0.5f, 2.5f, 3.0f}));
  EXPECT_FLOAT_EQ(r.openAngle, 1.0f);
}

TEST(OpenDirections, MarksOutsideOrAtTheEdgeChangeNothing) {
  PolygonRecord beyond = WithOpen({0, 1, 2, 3}, 2.0f);
  // 3.0005 lies within tolerance of the edge at 3, so it counts as touching it, not overlapping.
  beyond.MarkExplored(3.0005f, 4.0f);
  EXPECT_EQ(beyond.openBounds, (std::vector<float>{0, 1, 2, 3}));
  EXPECT_EQ(beyond.openAngle, 2.0f);

  PolygonRecord before = WithOpen({1, 2, 3, 4}, 2.0f);
  before.MarkExplored(0.2f, 1.0005f);
  EXPECT_EQ(before.openBounds, (std::vector<float>{1, 2, 3, 4}));
}

TEST(OpenDirections, MarkCoveringWholeIntervalsRemovesThem) {
  PolygonRecord r = WithOpen({0, 1, 2, 3, 4, 5}, 3.0f);
  r.MarkExplored(0.0f, 3.0f);
  EXPECT_EQ(r.openBounds, (std::vector<float>{4, 5}));
  EXPECT_FLOAT_EQ(r.openAngle, 1.0f);
  r.MarkExplored(3.5f, 5.0f);
  EXPECT_TRUE(r.openBounds.empty());
  EXPECT_TRUE(r.IsComplete());
}

TEST(OpenDirections, SplitWithoutExploring) {
  PolygonRecord atZero;
  EXPECT_TRUE(atZero.SplitAt(0.0f));
  EXPECT_EQ(atZero.openBounds, (std::vector<float>{0.0f, 6.28318f}));
  EXPECT_EQ(atZero.openAngle, 6.28318f);
  // The midpoint of 0 to 6.28318.
  EXPECT_EQ(atZero.NextAngle(), 3.14159f);

  PolygonRecord atOne;
  EXPECT_TRUE(atOne.SplitAt(1.0f));
  EXPECT_EQ(atOne.openBounds, (std::vector<float>{0.0f, 1.0f, 1.0f, 6.28318f}));
  EXPECT_EQ(atOne.NextAngle(), 0.5f);

  PolygonRecord onBound = WithOpen({0, 1, 2, 3}, 2.0f);
  // 1 is already a bound, and 1.5 lies in the explored gap between 1 and 2.
  EXPECT_FALSE(onBound.SplitAt(1.0f));
  EXPECT_FALSE(onBound.SplitAt(1.5f));
  EXPECT_EQ(onBound.openBounds, (std::vector<float>{0, 1, 2, 3}));
}

TEST(OpenDirections, SliversAreDroppedInOnePass) {
  PolygonRecord r = WithOpen({1.0f, 1.0005f, 2.0f, 2.008f, 3.0f, 4.0f}, 1.0085f);
  // Widths 0.0005 and 0.008 are dropped, so 1.0085 − 0.0085 leaves 1, and the midpoint of 3 to 4
  // is chosen.
  EXPECT_EQ(r.NextAngle(), 3.5f);
  EXPECT_EQ(r.openBounds, (std::vector<float>{3.0f, 4.0f}));
  EXPECT_NEAR(r.openAngle, 1.0f, 1e-5);

  PolygonRecord done = WithOpen({1.0f, 1.0005f, 2.0f, 2.008f}, 0.0085f);
  // With only slivers left, -1 marks that no direction remains.
  EXPECT_EQ(done.NextAngle(), -1.0f);
}

TEST(OpenDirections, SameAlignmentComparesOnlyTheScoringCounts) {
  CAlignment a, b;
  a.matchCount = b.matchCount = 5;
  a.pairMatchCount = 2;
  b.rows.topRow = "X";
  // The rows and pairMatchCount differ, yet the alignments still compare equal.
  EXPECT_TRUE(a.SameAlignment(b));
  b.gapCount = 1;
  EXPECT_FALSE(a.SameAlignment(b));
}

}  // namespace
}  // namespace zenphal
