// Real family members from Debian's infernal (among them a pseudoknot and an
// SRP pair written in the older '>' '<' convention): their alignments at
// points and every region of a decomposition written as Stockholm and read
// back through our own reader to the same structures and the same rows.
#include <gtest/gtest.h>

#include <string>

#include "alignment_readback.h"
#include "computation/outputs.h"

namespace zenphal {
namespace {

std::string Member(const std::string& file, int k) {
  return std::string(ZENPHAL_INFERNAL_DIR) + "/" + file + "#" + std::to_string(k);
}

ComputationInput Pair(const std::string& file, int a, int b) {
  ComputationInput in;
  SetStructures(in, LoadStructureSource(Member(file, a)), LoadStructureSource(Member(file, b)));
  return in;
}

TEST(AlignmentFormatsReal, FamilyPairsReadBackFromStockholm) {
  for (const auto& [file, a, b] : {std::tuple{"Plant_SRP.sto", 1, 2}, {"RNaseP.sto", 1, 2}, {"PK-HAV.sto", 1, 2},
                                   {"srp-euk.sto", 1, 3}, {"tRNA.sto", 1, 4}}) {
    Computation c(Pair(file, a, b));
    for (const auto& [x, y] : {std::pair{1.0f, 1.0f}, {0.25f, 1.5f}}) {
      SCOPED_TRACE(std::string(file) + " at " + std::to_string(x) + "," + std::to_string(y));
      const PointResult point = c.AlignAt(x, y);
      const std::string text = PointAlignmentText(c, point, AlignmentFormat::kStockholm);
      ExpectReadsBack(c, point.record.rows, text);
      // The pseudoknot's crossing pairs are written as letters.
      if (std::string(file) == "PK-HAV.sto") EXPECT_NE(text.find("AAAAAAA"), std::string::npos) << text;
      // Members keep their names from the family file.
      EXPECT_EQ(text.find("\n" + c.Input().first.name + " "), text.find("\n\n") + 1) << text.substr(0, 300);
    }
  }
}

TEST(AlignmentFormatsReal, EveryRegionOfADecompositionReadsBack) {
  ComputationInput in = Pair("tRNA.sto", 1, 4);
  Computation c(std::move(in));
  c.Run();
  const std::vector<StockholmAlignment> read =
      ReadStockholm(AllAlignmentsFormatText(c, AlignmentFormat::kStockholm));
  ASSERT_EQ(read.size(), static_cast<size_t>(c.Decomposition().PolygonCount()));
  ASSERT_GT(read.size(), 1u);
  for (size_t k = 0; k < read.size(); ++k) {
    EXPECT_EQ(read[k].id, "region-" + std::to_string(k + 1));
    ExpectStockholmBlockReadsBack(c, c.Decomposition().Polygon(static_cast<int>(k)).rows, read[k]);
  }
}

}  // namespace
}  // namespace zenphal
