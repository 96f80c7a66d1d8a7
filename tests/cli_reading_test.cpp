// zenphal-cli reading numbers and real files right: the summary's point fed
// back, scores beyond the search's resolution, structure numbers past any
// file, old-style SS lines, notes once per operand, bases written apart,
// wrapped dot-bracket records.
#include <gtest/gtest.h>

#include <string>

#include "cli_support.h"

namespace {

using zenphal::testing::ReadFile;
using zenphal::testing::TempPath;
using zenphal::testing::Write;
using Result = zenphal::testing::CliResult;

// A shorthand used by every test below.
Result Cli(const std::string& args) { return zenphal::testing::RunCli(args); }

// Both directories come from build-time macros; as strings they can be joined to file names with
// +.
const std::string kExamples = ZENPHAL_EXAMPLES_DIR;
const std::string kInfernal = ZENPHAL_INFERNAL_DIR;

// The third line's cell of the column named so.
std::string SummaryCell(const std::string& table, const std::string& column) {
  // Splits a line at each tab; the text after the last tab is the final cell. For example, "a\tb"
  // gives {"a", "b"} and "" gives {""}.
  const auto cells = [](const std::string& line) {
    std::vector<std::string> out;
    size_t at = 0;
    for (size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1) out.push_back(line.substr(at, tab - at));
    out.push_back(line.substr(at));
    return out;
  };
  const size_t end = table.find('\n');
  const auto header = cells(table.substr(0, end));
  // The row read is the line right after the header. If no newline follows it, find gives npos and
  // substr takes the rest of the text.
  const auto row = cells(table.substr(end + 1, table.find('\n', end + 1) - end - 1));
  for (size_t k = 0; k < header.size(); ++k) {
    // at() throws when the row has fewer cells than the header, so the test fails rather than
    // reading past the row.
    if (header[k] == column) return row.at(k);
  }
  // A missing column yields this marker, so the comparison fails and shows which column was
  // sought.
  return "(no column " + column + ")";
}

TEST(CliReading, SummaryPointGivenBackIsTheSamePointAndResumes) {
  const std::string list = Write("point-pairs.tsv", "example:5\texample:6\ttrna\n");
  const std::string out = TempPath("point-out");
  const Result first = Cli("batch " + list + " --out " + out + " --mismatch 0,0.04 --quiet");
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string point = SummaryCell(ReadFile(out + "/summary.tsv"), "point");
  // Read back as --at, the point is the one computed: the pair is done.
  const Result again = Cli("batch " + list + " --out " + out + " --mismatch 0,0.04 --quiet --at " + point);
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.err, "");
  EXPECT_EQ(SummaryCell(ReadFile(out + "/summary.tsv"), "point"), point);
}

TEST(CliReading, ScoresBeyondTheSearchsResolutionAreRefusedAtOnce) {
  // The check fires before any output, and the message states the limit in whole numbers.
  const Result r = Cli("decompose example:5 example:6 --match 999999999.999999999 -q");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  // rfind(prefix, 0) == 0 is true only when the message starts with the prefix.
  EXPECT_EQ(r.err.rfind("zenphal-cli: scores up to 999999999 are too large to decompose for 150 bases", 0), 0u)
      << r.err;
  // A point query still answers.
  EXPECT_EQ(Cli("align example:5 example:6 --match 999999999 --at 1,1").status, 0);
}

TEST(CliReading, MessagesSayWhatIsWrong) {
  const std::string ct = kExamples + "/trnas.ct";
  // A structure number beyond the file's count is quoted back exactly as written, even one too
  // large for an int.
  const Result beyond = Cli("align " + ct + "#99999999999 example:1 --at 1,1");
  EXPECT_EQ(beyond.status, 2);
  EXPECT_EQ(beyond.err, "zenphal-cli: " + ct + "#99999999999: the text holds 2 structures; there is no structure "
                        "99999999999\n");
  const std::string wrapped = Write("wrap.txt", "x\nACGUACGU\n>\n>\n (1)  65536  65543  1\n>\n");
  const Result wraps = Cli("align " + wrapped + " example:1 --at 1,1");
  EXPECT_EQ(wraps.status, 2);
  // 32767 bounds both positions and pair counts, so the stem's first number, 65536, is refused.
  EXPECT_EQ(wraps.err, "zenphal-cli: " + wrapped + ": stem 1 (65536 65543 1): 65536 is larger than 32767, the "
                       "largest position or number of pairs\n");
}

TEST(CliReading, OldStyleSsLinesAndDroppedPairNotes) {
  const std::string srp = kInfernal + "/srp-euk.sto";
  // One member is named and the other numbered; the note about the old-style SS line goes to
  // stderr while the alignment still succeeds.
  const Result r = Cli("align " + srp + "#ZEA.M._A " + srp + "#37 --at 1,1");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find(srp + "#ZEA.M._A: its SS line (line 5) balances only with '>' opening and '<' closing"),
            std::string::npos)
      << r.err;
  const std::string rnase = kInfernal + "/rnaseP-eubact.sto";
  // Both operands name the same member, so the dropped-pair note must appear once, with its two
  // kinds counted apart (9 + 351 = 360).
  const Result dropped = Cli("align " + rnase + "#EP2 " + rnase + "#EP2 --at 1,1");
  ASSERT_EQ(dropped.status, 0) << dropped.err;
  // Once for the two operands naming one member, the two kinds apart.
  EXPECT_EQ(dropped.err, "zenphal-cli: " + rnase + "#EP2: 360 of the 453 pairs of SS_cons dropped: 9 with one partner "
                         "column a gap in EP2, 351 absent from it (both columns gaps)\n");
}

TEST(CliReading, BasesWrittenApartWarnAndNormalise) {
  const std::string lower = Write("lower.dbn", ">yeast tRNA\n"
                                               "gcggauuuagcucaguugggagagcgccagacugaaaaucuggagguccuguguucgauccacagaauucgcacca\n"
                                               "(((((((..((((........)))).(((((.......))))).....(((((.......))))))))))))....\n");
  const std::string upper = kExamples + "/yeast-trna.dbn";
  const Result warned = Cli("align " + upper + " " + lower + " --at 1,1 --json");
  ASSERT_EQ(warned.status, 0) << warned.err;
  EXPECT_EQ(warned.err, "zenphal-cli: warning: " + lower + " is written in lower case and " + upper +
                            " in upper case; bases are compared exactly as written, so these bases mismatch; "
                            "--normalise-bases compares them in upper case, with T as U\n");
  // Compared as written, no lower-case base equals its upper-case one, so the alignment has no
  // matches.
  EXPECT_NE(warned.out.find("\"match\": 0"), std::string::npos) << warned.out;
  const Result normalised = Cli("align " + upper + " " + lower + " --at 1,1 --json --normalise-bases");
  EXPECT_EQ(normalised.err, "");
  // With --normalise-bases the warning is gone and the result equals the upper-case file aligned
  // with itself.
  EXPECT_EQ(normalised.out, Cli("align " + upper + " " + upper + " --at 1,1 --json").out);
}

TEST(CliReading, WrappedDotBracketRecordsAreRead) {
  // The sequence and the bracket string are each split over two lines. Read as one record, the
  // result must equal that of the one-line file.
  const std::string wrapped = Write("wrapped.dbn", ">yeast tRNA\n"
                                                   "GCGGAUUUAGCUCAGUUGGGAGAGCGCCAGACUGAAAA\n"
                                                   "UCUGGAGGUCCUGUGUUCGAUCCACAGAAUUCGCACCA\n"
                                                   "(((((((..((((........)))).(((((.......\n"
                                                   "))))).....(((((.......))))))))))))....\n");
  const Result r = Cli("align " + wrapped + " example:6 --at 1,1 --json");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, Cli("align " + kExamples + "/yeast-trna.dbn example:6 --at 1,1 --json").out);
}

}  // namespace
