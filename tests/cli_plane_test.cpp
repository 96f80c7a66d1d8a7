// zenphal-cli on a plane other than mismatch x gap: --plane and the rules of
// the score options, the outputs naming the plane, batch keeping it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "cli_support.h"

namespace {

using zenphal::testing::ReadFile;
using zenphal::testing::RunCli;
using zenphal::testing::TempPath;
using zenphal::testing::Write;
using Result = zenphal::testing::CliResult;

// AC against CA on indel x gap with mismatch 1: two mismatches (everywhere
// above indel + gap = 1.5) or one match beside two one-base gaps (below).
TEST(CliPlane, DecomposesTheIndelGapPlaneByHand) {
  const std::string ac = Write("plane-ac.txt", "ac\r\nAC\r\n>\r\n>\r\n>\r\n");
  const std::string ca = Write("plane-ca.txt", "ca\r\nCA\r\n>\r\n>\r\n>\r\n");
  const std::string json = TempPath("plane-ac.json");
  // Mismatch is off the indel x gap plane, so it must be given as one value; the two on-plane
  // scores take the ranges 0..2 and 0..4; match takes its default, which the report shows as 1.
  const Result r = RunCli("decompose " + ac + " " + ca + " --plane indel,gap --mismatch 1 --indel 0,2 --gap 0,4 --json " + json);
  ASSERT_EQ(r.status, 0) << r.err;
  // Without --line-ends the report's lines end in "\r\n". The fixed scores come first, then the
  // ranges in plane order and the plane's name. Two optimal alignments means one region on each
  // side of indel + gap = 1.5.
  EXPECT_NE(r.out.find("\r\n\r\nMatch score is:1\r\nMismatch score is:1\r\nIndel score range is [ 0 , 2 ]\r\n"
                       "Gap score range is [ 0 , 4 ]\r\nThe plane is Indel score (x) by Gap score (y)\r\n\r\n"
                       "There are 2 optimal alignments in parametric space:"),
            std::string::npos)
      << r.out;
  const auto j = nlohmann::json::parse(ReadFile(json));
  // The JSON names the plane as [x, y] and gives a range only for a score on the plane. That is
  // why mismatch appears as a single value and mismatch_range is absent.
  EXPECT_EQ(j["plane"], nlohmann::json({"indel", "gap"}));
  EXPECT_EQ(j["match"], 1.0);
  EXPECT_EQ(j["mismatch"], 1.0);
  EXPECT_EQ(j["indel_range"], nlohmann::json({0.0, 2.0}));
  EXPECT_EQ(j["gap_range"], nlohmann::json({0.0, 4.0}));
  EXPECT_FALSE(j.contains("mismatch_range"));
  // One polygon for each of the two alignments.
  ASSERT_EQ(j["polygons"].size(), 2u);

  // The point (1, 1) lies above the line: the two mismatches, score -2.
  const Result point = RunCli("align " + ac + " " + ca + " --plane indel,gap --mismatch 1 --at 1,1 --json");
  ASSERT_EQ(point.status, 0) << point.err;
  const auto p = nlohmann::json::parse(point.out);
  // Worked at indel 1, gap 1: two mismatches give -2 × 1 = -2. One match (+1) beside two one-base
  // gaps, each costing indel + gap = 2, gives 1 - 4 = -3, so the mismatches win. The two tie where
  // 1 - 2(indel + gap) = -2, that is at indel + gap = 1.5.
  EXPECT_EQ(p["score"], -2.0);
  EXPECT_EQ(p["counts"]["mismatch"], 2);
  EXPECT_EQ(p["plane"], nlohmann::json({"indel", "gap"}));
  // All four scores are listed, and the two plane scores are taken from --at.
  EXPECT_EQ(p["scores"], nlohmann::json::parse(R"({"match": 1.0, "mismatch": 1.0, "indel": 1.0, "gap": 1.0})"));
  // At (0.5, 0.25), indel + gap = 0.75 lies below 1.5, so 1 - 2 × 0.75 = -0.5 beats -2 and the
  // report shows the single match.
  const Result report = RunCli("align " + ac + " " + ca + " --plane indel,gap --mismatch 1 --at 0.5,0.25");
  ASSERT_EQ(report.status, 0) << report.err;
  // The plane coordinates are printed with three decimals, while the fixed scores print as given.
  EXPECT_TRUE(report.out.starts_with("MatchScore:1\r\nMismatchScore:1\r\nIndelScore:0.500\r\nGapScore:0.250\r\n"
                                     "Plane:IndelScore x GapScore\r\n\r\nThe optimal alignment is:\r\n\r\n"
                                     "Match Number:1\r\n"))
      << report.out;
}

// What a score takes on the plane and off it, and what is refused, each
// with exit status 2 and a line naming the option.
TEST(CliPlane, OptionRulesAndMessages) {
  // Each case pairs a command line with the exact standard-error text it must produce.
  const struct {
    std::string args;
    std::string message;
  } cases[] = {
      {"decompose example:1 example:2 --plane indel,gap",
       "zenphal-cli: --mismatch: the mismatch score is off the plane (--plane indel,gap) and has no default; give its "
       "value, such as --mismatch 1\n"},
      {"decompose example:1 example:2 --plane match,indel --mismatch 1",
       "zenphal-cli: --gap: the gap score is off the plane (--plane match,indel) and has no default; give its value, "
       "such as --gap 1\n"},
      {"decompose example:1 example:2 --plane gap,gap",
       "zenphal-cli: --plane: 'gap,gap' is not two different scores X,Y of match, mismatch, indel, gap, such as "
       "indel,gap\n"},
      {"decompose example:1 example:2 --plane indel",
       "zenphal-cli: --plane: 'indel' is not two different scores X,Y of match, mismatch, indel, gap, such as "
       "indel,gap\n"},
      {"decompose example:1 example:2 --plane indel,gaps --mismatch 1",
       "zenphal-cli: --plane: 'indel,gaps' is not two different scores X,Y of match, mismatch, indel, gap, such as "
       "indel,gap\n"},
      {"decompose example:1 example:2 --plane indel,gap --mismatch 0,2",
       "zenphal-cli: --mismatch: '0,2' is a range, but the mismatch score is off the plane (--plane indel,gap); give "
       "one value\n"},
      {"decompose example:1 example:2 --plane indel,gap --mismatch 1 --indel 0.5",
       "zenphal-cli: --indel: '0.5' is not two numbers separated by a comma, such as 0,2\n"},
      {"decompose example:1 example:2 --plane match,gap --mismatch 1 --match 2,1",
       "zenphal-cli: match score range [2, 1] is empty or inverted; the lower end must be below the upper end\n"},
      {"align example:1 example:2 --plane indel,gap --mismatch 1 --indel 0.5 --at 1,1",
       "zenphal-cli: --indel: the indel score spans the plane (--plane indel,gap); its value is a coordinate of --at\n"},
      {"align example:1 example:2 --gap 1 --at 1,1",
       "zenphal-cli: --gap: the gap score spans the plane (--plane mismatch,gap); its value is a coordinate of --at\n"},
      {"align example:1 example:2 --plane match,mismatch --at 1,1",
       "zenphal-cli: --gap: the gap score is off the plane (--plane match,mismatch) and has no default; give its "
       "value, such as --gap 1\n"},
  };
  // Every refusal must exit with 2, write exactly its one message and write nothing to standard
  // output, so none of these starts a decomposition.
  for (const auto& c : cases) {
    const Result r = RunCli(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_EQ(r.err, c.message) << c.args;
    EXPECT_TRUE(r.out.empty()) << c.args;
  }
  // Match and indel off the plane keep their defaults; a range on the plane
  // defaults to 0,2: these two are the same decomposition.
  const Result given = RunCli("decompose example:5 example:6 --plane gap,mismatch --match 1.0 --indel 0.5 --gap 0,2 "
                              "--mismatch 0,2 --line-ends lf");
  // This run matching the one above shows the defaults: match 1.0 and indel 0.5 off the plane, 0,2
  // for each range on it. --line-ends lf in both makes the "\n" search below apply.
  const Result defaults = RunCli("decompose example:5 example:6 --plane gap,mismatch --line-ends lf");
  ASSERT_EQ(given.status, 0) << given.err;
  EXPECT_EQ(given.out, defaults.out);
  // The ranges are printed in plane order, x first: gap, then mismatch.
  EXPECT_NE(given.out.find("\nGap score range is [ 0 , 2 ]\nMismatch score range is [ 0 , 2 ]\nThe plane is Gap "
                           "score (x) by Mismatch score (y)\n"),
            std::string::npos)
      << given.out;
}

// The picture's axis captions name the plane's scores.
TEST(CliPlane, PictureCaptionsNameThePlane) {
  const std::string svg = TempPath("plane.svg");
  const Result r = RunCli("decompose example:5 example:6 --plane match,indel --mismatch 1 --gap 2 --svg " + svg);
  // The command runs before this check, so a build without pictures skips the test without
  // checking its status or file.
  if (!ZENPHAL_CLI_DRAWS) GTEST_SKIP() << "built without pictures";
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string text = ReadFile(svg);
  EXPECT_NE(text.find("Match Score"), std::string::npos);
  EXPECT_NE(text.find("Indel Score"), std::string::npos);
  // Mismatch is off this plane, so no axis caption may name it.
  EXPECT_EQ(text.find("Mismatch Score"), std::string::npos);
  EXPECT_NE(text.find("(match score, indel score) plane"), std::string::npos);
}

// The plane is part of a batch's stored input: the summary names it, and a
// resume with another plane is refused as other input.
TEST(CliPlane, BatchKeepsThePlane) {
  const std::string out = TempPath("plane-batch");
  // Members 1 and 2 of this alignment form the pair for each batch run below.
  const std::string trna = ZENPHAL_INFERNAL_DIR "/trna-2.sto";
  const Result r = RunCli("batch --all-pairs " + trna + " --members 1,2 --plane indel,gap --mismatch 1 --gap 0,3 "
                          "--out " + out + " -q");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string summary = ReadFile(out + "/summary.tsv");
  // The plane is the summary's last column, written as "indel x gap" rather than with a comma.
  EXPECT_NE(summary.find("\tcertified\tplane\n"), std::string::npos) << summary;
  EXPECT_NE(summary.find("\tindel x gap\n"), std::string::npos) << summary;
  // The indel range defaults to 0,2 and gap is given as 0,3, so the rectangle's centre is (1,
  // 1.5).
  EXPECT_NE(summary.find("\t1,1.5\t"), std::string::npos) << summary;  // the centre: indel 1, gap 1.5
  // The same --out directory with another plane counts as other input and is refused with status
  // 2.
  const Result other = RunCli("batch --all-pairs " + trna + " --members 1,2 --plane mismatch,gap --out " + out + " -q");
  EXPECT_EQ(other.status, 2);
  EXPECT_NE(other.err.find("holds a result of other input (the plane: indel x gap there, mismatch x gap now)"),
            std::string::npos)
      << other.err;
  // Repeating the first run's input in the same directory resumes it and succeeds.
  const Result same = RunCli("batch --all-pairs " + trna + " --members 1,2 --plane indel,gap --mismatch 1 --gap 0,3 "
                             "--out " + out);
  EXPECT_EQ(same.status, 0) << same.err;
}

}  // namespace
