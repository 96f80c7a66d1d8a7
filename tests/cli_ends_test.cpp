// zenphal-cli in end-free mode (--ends free): the hand-checked hairpin
// against itself with a leader and a trailer, the outputs' end columns, the
// option's rule, batch keeping the mode.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "cli_support.h"

namespace {

using zenphal::testing::ReadFile;
using zenphal::testing::RunCli;
using zenphal::testing::TempPath;
using Result = zenphal::testing::CliResult;

const std::string kHairpin = ZENPHAL_EXAMPLES_DIR "/hairpin.dbn";
const std::string kHairpinWithEnds = ZENPHAL_EXAMPLES_DIR "/hairpin-ends.dbn";

// GGGAAACCC (three pairs around AAA) against UU + the same + UU. The stem
// pins the alignment: the three pairs with the three pairs, the loop with the
// loop, so the leader and trailer stand in gap columns. Globally they are
// two gaps of two columns (score 9 - 4 x 0.5 - 2 y); end-free they cost
// nothing (score 9, the most nine bases can score). One region each, over
// the whole rectangle.
TEST(CliEnds, HairpinWithLeaderAndTrailerByHand) {
  const std::string rows = "_|_|G|G|G|A|A|A|C|C|C|_|_|\r\nU|U|G|G|G|A|A|A|C|C|C|U|U|";
  const Result global = RunCli("decompose " + kHairpin + " " + kHairpinWithEnds + " -q");
  ASSERT_EQ(global.status, 0) << global.err;
  EXPECT_NE(global.out.find("Gap score range is [ 0 , 2 ]\r\n\r\nThere are 1 optimal alignments in parametric space:"
                            "\r\n\r\nThe 1 optimal alignment is:\r\nMatch Number:3\r\nMismatch Number:0\r\n"
                            "Indel Number:4\r\nGap Number:2\r\nPair Match Number:3\r\nPair Mismatch Number:0\r\n"
                            "Pair Indel Number:0\r\n\r\n" + rows + "\r\n\r\n"),
            std::string::npos)
      << global.out;
  EXPECT_EQ(global.out.find("End"), std::string::npos);

  const std::string json = TempPath("ends-hairpin.json");
  const Result free = RunCli("decompose " + kHairpin + " " + kHairpinWithEnds + " --ends free -q --json " + json);
  ASSERT_EQ(free.status, 0) << free.err;
  // The global report's lines, then the mode's.
  EXPECT_NE(free.out.find("Gap score range is [ 0 , 2 ]\r\nThe alignment is end-free: gap columns before the first "
                          "and after the last column holding two bases cost nothing\r\n\r\nThere are 1 optimal "
                          "alignments in parametric space:\r\n\r\nThe 1 optimal alignment is:\r\nMatch Number:3\r\n"
                          "Mismatch Number:0\r\nIndel Number:0\r\nGap Number:0\r\nPair Match Number:3\r\n"
                          "Pair Mismatch Number:0\r\nPair Indel Number:0\r\n\r\n" + rows +
                          "\r\nLeading End Columns (first, second):0,2\r\nTrailing End Columns (first, second):0,2"
                          "\r\n\r\n"),
            std::string::npos)
      << free.out;
  const auto j = nlohmann::json::parse(ReadFile(json));
  EXPECT_EQ(j["mode"], "end-free");
  ASSERT_EQ(j["polygons"].size(), 1u);
  EXPECT_EQ(j["polygons"][0]["counts"]["indel"], 0);
  EXPECT_EQ(j["polygons"][0]["ends"], nlohmann::json::parse(R"({"leading": [0, 2], "trailing": [0, 2]})"));

  const Result point = RunCli("align " + kHairpin + " " + kHairpinWithEnds + " --ends free --at 1,1 --json");
  ASSERT_EQ(point.status, 0) << point.err;
  const auto p = nlohmann::json::parse(point.out);
  EXPECT_EQ(p["score"], 9.0);
  EXPECT_EQ(p["mode"], "end-free");
  EXPECT_EQ(p["ends"], nlohmann::json::parse(R"({"leading": [0, 2], "trailing": [0, 2]})"));
  const Result report = RunCli("align " + kHairpin + " " + kHairpinWithEnds + " --ends free --at 1,1");
  ASSERT_EQ(report.status, 0) << report.err;
  EXPECT_TRUE(report.out.starts_with("MatchScore:1\r\nMismatchScore:1\r\nIndelScore:0.500\r\nGapScore:1\r\n"
                                     "Mode:end-free\r\n\r\nThe optimal alignment is:\r\n\r\n"))
      << report.out;
  EXPECT_TRUE(report.out.ends_with(rows + "\r\nLeading End Columns (first, second):0,2\r\n"
                                          "Trailing End Columns (first, second):0,2\r\n"))
      << report.out;
  // --ends global is the default, byte for byte.
  const Result plain = RunCli("align " + kHairpin + " " + kHairpinWithEnds + " --at 1,1");
  EXPECT_EQ(RunCli("align " + kHairpin + " " + kHairpinWithEnds + " --at 1,1 --ends global").out, plain.out);
  EXPECT_EQ(RunCli("align " + kHairpin + " " + kHairpinWithEnds + " --at 1,1 --json").out.find("ends"),
            std::string::npos);
}

// A tRNA (Infernal's tRNA.sto #1) against itself with 20 random bases at each
// end (examples/trna-ends.sto, which aligns the two as a family): end-free,
// the best-agreeing region aligns the tRNA with itself column by column, the
// ends in end columns (agreement 1), and costs no indel.
TEST(CliEnds, TransferRnaWithRandomEndsAlignsAsItself) {
  const std::string sto = ZENPHAL_EXAMPLES_DIR "/trna-ends.sto";
  const std::string json = TempPath("ends-trna.json");
  const Result r = RunCli("decompose " + sto + "#trna " + sto + "#trna-with-ends --ends free -q --json " + json);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto j = nlohmann::json::parse(ReadFile(json));
  EXPECT_EQ(j["agreement"]["best"], 1.0);
  const auto& best = j["polygons"][j["agreement"]["best_polygon"].get<int>() - 1];
  EXPECT_EQ(best["counts"]["match"], 74);
  EXPECT_EQ(best["counts"]["indel"], 0);
  EXPECT_EQ(best["ends"], nlohmann::json::parse(R"({"leading": [0, 20], "trailing": [0, 20]})"));
  const std::string top = best["top"];
  EXPECT_EQ(top, std::string(20, '_') + "GCCGCCGUAGCUCAGCCCGGGAGAGCGCCCGGCUGAAGACCGGGUUGUCCGGGGUUCAAGUCCCCGCGGCGGCA" +
                     std::string(20, '_'));
}

TEST(CliEnds, OnlyFreeOrGlobal) {
  const Result r = RunCli("decompose " + kHairpin + " " + kHairpinWithEnds + " --ends local");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--ends: local not in {global,free}"), std::string::npos) << r.err;
}

// The mode is part of a batch's stored input: the summary's last column says
// so, and a resume in the other mode is refused as other input.
TEST(CliEnds, BatchKeepsTheMode) {
  const std::string out = TempPath("ends-batch");
  const std::string trna = ZENPHAL_INFERNAL_DIR "/trna-2.sto";
  const Result r = RunCli("batch --all-pairs " + trna + " --members 1,2 --ends free --out " + out + " -q");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string summary = ReadFile(out + "/summary.tsv");
  EXPECT_NE(summary.find("\tcertified\tends\n"), std::string::npos) << summary;
  EXPECT_NE(summary.find("\tfree\n"), std::string::npos) << summary;
  const Result other = RunCli("batch --all-pairs " + trna + " --members 1,2 --out " + out + " -q");
  EXPECT_EQ(other.status, 2);
  EXPECT_NE(other.err.find("holds a result of other input (the alignment mode: end-free there, global now)"),
            std::string::npos)
      << other.err;
  const Result same = RunCli("batch --all-pairs " + trna + " --members 1,2 --ends free --out " + out + " -q");
  EXPECT_EQ(same.status, 0) << same.err;
}

}  // namespace
