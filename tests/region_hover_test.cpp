// The one point location (computation/region_query.h): by scores (tolerance
// 0, as the Python module's region_at and the robustness figure ask) it names
// a region that it names by outline to a pixel (as the desktop view's hover
// asks).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "computation/computation.h"
#include "computation/region_query.h"
#include "formats/example_table.h"

namespace zenphal {
namespace {

TEST(RegionHover, TheQueryNamesARegionTheHoverNames) {
  const struct {
    int first, second;
    float mismatchTo, gapTo;
  } cases[] = {{5, 6, 2, 2}, {3, 4, 10, 5}, {1, 2, 2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + "-" + std::to_string(c.second));
    ComputationInput input;
    const ExampleRow& a = ExampleTable()[static_cast<size_t>(c.first - 1)];
    const ExampleRow& b = ExampleTable()[static_cast<size_t>(c.second - 1)];
    input.first.bases = a.bases, input.first.typedStems = a.stems;
    input.second.bases = b.bases, input.second.typedStems = b.stems;
    input.scoring.x.to = c.mismatchTo, input.scoring.y.to = c.gapTo;
    Computation computation(input);
    computation.Run();
    const CDecomposition& d = computation.Decomposition();
    const double pixel = 1.0 / FrameScale(d.Rectangle());
    int alone = 0;
    for (int i = 0; i <= 40; ++i) {
      for (int j = 0; j <= 40; ++j) {
        const Point p{c.mismatchTo * static_cast<float>(i) / 40.0f, c.gapTo * static_cast<float>(j) / 40.0f};
        // What the hover lists: the regions whose outline holds the point
        // within a pixel, or else the nearest within three.
        const std::vector<int> hover = RegionsAt(computation, p.x, p.y, pixel);
        const std::vector<int> optimal = RegionsAt(computation, p.x, p.y);
        const int preferred = PreferredPolygon(d, optimal);
        EXPECT_NE(std::find(hover.begin(), hover.end(), preferred), hover.end()) << "at " << p.x << "," << p.y;
        if (hover.size() == 1 && optimal.size() == 1) {
          EXPECT_EQ(hover, optimal) << "at " << p.x << "," << p.y;
          ++alone;
        }
      }
    }
    EXPECT_GT(alone, 1000);  // most points lie inside one region
  }
}

}  // namespace
}  // namespace zenphal
