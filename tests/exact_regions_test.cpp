// The regions as the JSON and Python give them: exact cells rounded once,
// and the columns that hold across them.
// On real pairs the shares add up to 1 and no corner lies a hair away from
// a side of the rectangle or from another region's corner; a hand-checked
// pair gives its corners exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "computation/computation.h"
#include "computation/outputs.h"
#include "formats/structure_source.h"

namespace zenphal {
namespace {

nlohmann::json DecomposedJson(const std::string& file, int a, int b, const ScoringModel& scoring) {
  ComputationInput in;
  in.first = LoadStructureSource(file + "#" + std::to_string(a));
  in.second = LoadStructureSource(file + "#" + std::to_string(b));
  in.scoring = scoring;
  Computation c(in);
  c.Run();
  return nlohmann::json::parse(DecompositionJsonText(c, nullptr));
}

void ExpectCleanRegions(const nlohmann::json& d, const std::string& what) {
  SCOPED_TRACE(what);
  const auto& polygons = d["polygons"];
  ASSERT_FALSE(polygons.empty());
  const double x0 = d["mismatch_range"][0], x1 = d["mismatch_range"][1];
  const double y0 = d["gap_range"][0], y1 = d["gap_range"][1];
  double shares = 0.0;
  std::set<int> counted;
  std::vector<std::pair<double, double>> corners;
  for (size_t i = 0; i < polygons.size(); ++i) {
    const auto& p = polygons[i];
    EXPECT_EQ(p["number"], static_cast<int>(i) + 1);
    // A group of alike polygons shares one region: count it once.
    bool earlier = false;
    if (p.contains("alike")) {
      for (const int j : p["alike"]) earlier = earlier || counted.count(j) > 0;
    }
    if (!earlier) shares += p["share"].get<double>();
    counted.insert(static_cast<int>(i) + 1);
    const auto& v = p["vertices"];
    double twice = 0.0;
    for (size_t k = 0; k < v.size(); ++k) {
      const double x = v[k][0], y = v[k][1];
      const double nx = v[(k + 1) % v.size()][0], ny = v[(k + 1) % v.size()][1];
      twice += x * ny - nx * y;
      EXPECT_FALSE(x == nx && y == ny) << "polygon " << i + 1 << " repeats a corner";
      for (const double side : {x0, x1}) {
        EXPECT_TRUE(x == side || std::fabs(x - side) >= 1e-4) << "polygon " << i + 1 << ": x " << x;
      }
      for (const double side : {y0, y1}) {
        EXPECT_TRUE(y == side || std::fabs(y - side) >= 1e-4) << "polygon " << i + 1 << ": y " << y;
      }
      EXPECT_TRUE(x >= x0 && x <= x1 && y >= y0 && y <= y1) << "polygon " << i + 1 << " leaves the rectangle";
      corners.emplace_back(x, y);
    }
    // Counter-clockwise, and the area is that of the corners (to rounding).
    if (v.size() >= 3) {
      EXPECT_GT(twice, 0.0) << "polygon " << i + 1;
      EXPECT_NEAR(twice / 2.0, p["area"].get<double>(), 1e-5 * (x1 - x0) * (y1 - y0)) << "polygon " << i + 1;
    }
  }
  EXPECT_NEAR(shares, 1.0, 1e-9);
  // Each base's columns share the rectangle with its gap columns: at most 1
  // together, and its most frequent partner is at least as frequent as any.
  const auto& robustness = d["column_robustness"];
  std::vector<double> aligned(robustness["first"].size(), 0.0), most(robustness["first"].size(), 0.0);
  for (const auto& c : robustness["columns"]) {
    const size_t i = c[0].get<size_t>() - 1;
    aligned.at(i) += c[2].get<double>();
    most[i] = std::max(most[i], c[2].get<double>());
  }
  for (size_t i = 0; i < aligned.size(); ++i) {
    const auto& base = robustness["first"][i];
    EXPECT_LE(aligned[i], 1.0 + 1e-9) << "base " << i + 1;
    EXPECT_GE(base[1].get<double>() + 1e-12, most[i]) << "base " << i + 1;
    if (!base[0].is_null()) EXPECT_GE(base[1].get<double>() + 1e-12, 1.0 - aligned[i]) << "base " << i + 1;
  }
  for (size_t i = 0; i < corners.size(); ++i) {
    for (size_t j = i + 1; j < corners.size(); ++j) {
      const double dx = corners[i].first - corners[j].first, dy = corners[i].second - corners[j].second;
      const bool same = dx == 0.0 && dy == 0.0;
      EXPECT_TRUE(same || std::hypot(dx, dy) >= 1e-4)
          << "corners (" << corners[i].first << ", " << corners[i].second << ") and (" << corners[j].first << ", "
          << corners[j].second << ")";
    }
  }
}

// Twenty real decompositions: the ten pairs of trna-2.sto's five members and
// ten pairs of Vault members, on the default rectangle.
TEST(ExactRegions, RealDecompositionsAreClean) {
  const std::string dir = ZENPHAL_INFERNAL_DIR;
  const ScoringModel scoring;
  for (int a = 1; a <= 5; ++a) {
    for (int b = a + 1; b <= 5; ++b) {
      ExpectCleanRegions(DecomposedJson(dir + "/trna-2.sto", a, b, scoring),
                         "trna-2 #" + std::to_string(a) + " / #" + std::to_string(b));
    }
  }
  int pairs = 0;
  for (int a = 1; a <= 8 && pairs < 10; ++a) {
    for (int b = a + 1; b <= 8 && pairs < 10; b += 3, ++pairs) {
      ExpectCleanRegions(DecomposedJson(dir + "/Vault.sto", a, b, scoring),
                         "Vault #" + std::to_string(a) + " / #" + std::to_string(b));
    }
  }
}

// Two alignments of AC against CA: two mismatches (0 indels, 0 gaps), or
// one match beside two one-base gaps (2 indels, 2 gaps). Scores -2x and
// 1 - 2 * 0.5 - 2y = -2y: equal on the diagonal x = y, so over [0, 2]^2 the
// triangles (0, 0), (2, 0), (2, 2) and (0, 0), (2, 2), (0, 2), half each.
TEST(ExactRegions, HandCheckedCorners) {
  ComputationInput in;
  in.first = SourceOf(StructureFromTexts("AC", ""), "AC");
  in.second = SourceOf(StructureFromTexts("CA", ""), "CA");
  Computation c(in);
  c.Run();
  const nlohmann::json d = nlohmann::json::parse(DecompositionJsonText(c, nullptr));
  ASSERT_EQ(d["polygons"].size(), 2u);
  std::set<std::string> outlines;
  for (const auto& p : d["polygons"]) {
    EXPECT_EQ(p["share"], 0.5);
    EXPECT_EQ(p["area"], 2.0);
    outlines.insert(p["vertices"].dump());
  }
  EXPECT_EQ(outlines, (std::set<std::string>{"[[0.0,0.0],[2.0,0.0],[2.0,2.0]]", "[[0.0,0.0],[2.0,2.0],[0.0,2.0]]"}));
  // Two mismatches (A over C, C over A) on one half, _AC over CA_ (the A's
  // matched) on the other: A with C and with A, C with A, half of the
  // rectangle each. Ties go to the gap, then to the lower position.
  EXPECT_EQ(d["column_robustness"]["columns"].dump(), "[[1,1,0.5],[1,2,0.5],[2,2,0.5]]");
  EXPECT_EQ(d["column_robustness"]["first"].dump(), "[[1,0.5],[null,0.5]]");
  EXPECT_EQ(d["column_robustness"]["second"].dump(), "[[null,0.5],[1,0.5]]");
}

// A pair aligned as a pair: GAC (G and C paired) against GUC paired alike
// and against GUC unpaired.
TEST(ColumnRobustness, PairsAlignedAsPairs) {
  ComputationInput in;
  in.first = SourceOf(StructureFromTexts("GAC", "0 2 1"), "GAC");
  in.second = SourceOf(StructureFromTexts("GUC", "0 2 1"), "GUC");
  Computation c(in);
  c.Run();
  const ColumnRobustness& r = c.Result().columns;
  ASSERT_EQ(r.pairs.size(), 1u);
  // The pair matches the pair and A over U mismatches, or A and U stand in
  // two gap columns: the pair's alignment holds on the whole rectangle.
  EXPECT_EQ(r.pairs[0].i, 0);
  EXPECT_EQ(r.pairs[0].j, 2);
  EXPECT_EQ(r.pairs[0].k, 0);
  EXPECT_EQ(r.pairs[0].l, 2);
  EXPECT_DOUBLE_EQ(r.pairs[0].share, 1.0);
  in.second = SourceOf(StructureFromTexts("GUC", ""), "GUC unpaired");
  Computation unpaired(in);
  unpaired.Run();
  ASSERT_EQ(unpaired.Result().columns.pairs.size(), 1u);
  EXPECT_EQ(unpaired.Result().columns.pairs[0].k, -1);
  EXPECT_EQ(unpaired.Result().columns.pairs[0].share, 0.0);
}

}  // namespace
}  // namespace zenphal
