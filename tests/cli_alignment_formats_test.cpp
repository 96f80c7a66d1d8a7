// zenphal-cli writing alignments in standard formats: align --alignment and
// decompose --alignments, the format from the extension or
// --alignment-format, the messages; Infernal's cmbuild building a model from
// the Stockholm of real family pairs (skipped when cmbuild is missing;
// scripts/setup.sh installs infernal).
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "cli_support.h"

namespace {

using zenphal::testing::ReadFile;
using zenphal::testing::RunCli;
using zenphal::testing::RunCommand;
using zenphal::testing::TempPath;
using zenphal::testing::Write;

// Directory macros from the build, each expanding to a string literal.
const std::string kInfernal = ZENPHAL_INFERNAL_DIR;
const std::string kExamples = ZENPHAL_EXAMPLES_DIR;

// std::system runs the line through the shell; command -v exits 0 only when cmbuild is found, and
// its output is discarded.
bool HaveCmbuild() { return std::system("command -v cmbuild >/dev/null 2>&1") == 0; }

// cmbuild's run on a Stockholm file: its exit status and output.
zenphal::testing::CliResult Cmbuild(const std::string& sto) {
  const std::string cm = sto + ".cm";
  // -F lets cmbuild overwrite a model left by an earlier run; its stderr goes to cmbuild.err, the
  // file also handed to RunCommand.
  return RunCommand("cmbuild -F " + cm + " " + sto + " 2>" + TempPath("cmbuild.err"), TempPath("cmbuild.err"));
}

TEST(CliAlignmentFormats, AlignWritesEachFormatBesideTheReport) {
  const std::string pair = kExamples + "/yeast-trna.dbn example:6 --at 1,1";
  const auto plain = RunCli("align " + pair);
  ASSERT_EQ(plain.status, 0) << plain.err;
  // Each output file and the text it must begin with; .txt carries no format extension, so that
  // case names clustal with --alignment-format.
  for (const auto& [file, first] :
       {std::pair{"a.sto", "# STOCKHOLM 1.0\n"}, {"a.fa", ">"}, {"a.aln", "CLUSTAL multiple sequence alignment by Zenphal\n"},
        {"a.txt", "CLUSTAL"}}) {
    const std::string path = TempPath(file);
    const std::string format = std::string(file) == "a.txt" ? " --alignment-format clustal" : "";
    const auto r = RunCli("align " + pair + " --alignment " + path + format);
    ASSERT_EQ(r.status, 0) << r.err;
    // Writing an alignment file must leave stdout byte for byte as the plain run.
    EXPECT_EQ(r.out, plain.out) << file;  // the report as it is
    // rfind with position 0 only tries a match at the start, so this is a starts-with test.
    EXPECT_EQ(ReadFile(path).rfind(first, 0), 0u) << file << "\n" << ReadFile(path);
    EXPECT_NE(ReadFile(path).find("GCGGAUU----UAGCUCAG"), std::string::npos) << "the gap is '-'";
  }
  const std::string sto = ReadFile(TempPath("a.sto"));
  // The Stockholm output records the point and score as a description line and carries a consensus
  // structure line.
  EXPECT_NE(sto.find("#=GF DE   optimal at mismatch 1, gap 1 (match 1, indel 0.5); score "), std::string::npos) << sto;
  EXPECT_NE(sto.find("#=GC SS_cons"), std::string::npos);
}

TEST(CliAlignmentFormats, ShowStructuresAddsTheRowsBesideTheirStructuresAfterTheReport) {
  const std::string pair = "align " + kExamples + "/yeast-trna.dbn example:6 --at 1,1";
  const auto plain = RunCli(pair);
  const auto shown = RunCli(pair + " --show-structures");
  ASSERT_EQ(shown.status, 0) << shown.err;
  // The report as it is, then a blank line, the score and the blocks, every
  // line ending as the report's.
  ASSERT_EQ(shown.out.rfind(plain.out, 0), 0u);
  const std::string added = shown.out.substr(plain.out.size());
  // The label column is 15 characters wide: "yeast tRNA" gets 5 spaces and "Leu gene tRNA" gets 2,
  // so the structure row and the base row line up column for column.
  EXPECT_EQ(added.rfind("\r\nScore at mismatch 1, gap 1 (match 1, indel 0.5): -26\r\n\r\n"
                        "yeast tRNA     (((((((----..((((.......--.)))).((--(--((.......))--)))....-\r\n"
                        "yeast tRNA     GCGGAUU----UAGCUCAGUUGGG--AGAGCGCC--A--GACUGAAAAUC--UGGAGGU-\r\n",
                        0),
            0u)
      << added;
  EXPECT_NE(added.find("\r\nLeu gene tRNA  ----CUUAGAGUGGCAGAGCCCGGACAUUGC---AAAAGGCCU-AAGCCCUUU----CUA\r\n"),
            std::string::npos);
  // added begins with "\r\n", so both sides are 1 here: the first line end is CRLF, as in the
  // report above.
  EXPECT_EQ(added.find('\n'), added.find("\r\n") + 1);
  // With --line-ends lf no carriage return may appear anywhere in stdout.
  const auto lf = RunCli(pair + " --show-structures --line-ends lf");
  EXPECT_EQ(lf.out.find('\r'), std::string::npos);
  const auto json = RunCli(pair + " --show-structures --json");
  // --json and --show-structures cannot be combined, and the run is refused with status 2.
  EXPECT_EQ(json.status, 2);
  EXPECT_NE(json.err.find("excludes"), std::string::npos) << json.err;
}

TEST(CliAlignmentFormats, FormatsAreNamedOrRefusedWithTheirExtensions) {
  // ".txt" matches no format, and the whole message, including the list of accepted extensions, is
  // checked exactly.
  const auto r = RunCli("align example:5 example:6 --at 1,1 --alignment " + TempPath("a.txt"));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "zenphal-cli: --alignment " + TempPath("a.txt") +
                       ": the file name ends in no alignment format's extension; use one of stockholm (.sto, .stk), "
                       "fasta (.fa, .fasta, .afa, .fas), clustal (.aln, .clustal), or name the format with "
                       "--alignment-format\n");
  const auto unknown = RunCli("align example:5 example:6 --at 1,1 --alignment " + TempPath("a.sto") +
                              " --alignment-format msf");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("--alignment-format"), std::string::npos) << unknown.err;
  const auto alone = RunCli("align example:5 example:6 --at 1,1 --alignment-format fasta");
  EXPECT_EQ(alone.status, 2);
  EXPECT_NE(alone.err.find("--alignment-format requires --alignment"), std::string::npos) << alone.err;
  // An output over an input is refused before any work.
  const std::string input = Write("in.sto", ReadFile(kExamples + "/trnas.sto"));
  const auto over = RunCli("decompose " + input + "#1 " + input + "#2 --alignments " + input);
  EXPECT_EQ(over.status, 2);
  EXPECT_NE(over.err.find("--alignments names " + input + ", which is an input"), std::string::npos) << over.err;
  EXPECT_EQ(ReadFile(input), ReadFile(kExamples + "/trnas.sto"));
  // A folder that does not exist: nothing computed, nothing printed.
  const auto missing = RunCli("align example:5 example:6 --at 1,1 --alignment " + TempPath("no/such.sto"));
  EXPECT_EQ(missing.status, 2);
  // Empty stdout shows the missing folder is found before any report is printed.
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("no/such.sto: cannot create"), std::string::npos) << missing.err;
}

// decompose --alignments writes one alignment block per region, whatever the file's format.
TEST(CliAlignmentFormats, DecomposeWritesOneBlockPerRegion) {
  const std::string sto = TempPath("d.sto"), fa = TempPath("d.fa");
  const auto r = RunCli("decompose example:5 example:6 --alignments " + sto);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto f = RunCli("decompose example:5 example:6 --alignments " + fa);
  ASSERT_EQ(f.status, 0) << f.err;
  // The format of the alignments file must not change stdout.
  EXPECT_EQ(f.out, r.out);
  const std::string text = ReadFile(sto);
  const std::regex block("#=GF ID   region-([0-9]+)\n");
  int blocks = 0;
  for (auto i = std::sregex_iterator(text.begin(), text.end(), block); i != std::sregex_iterator(); ++i) {
    // Each block's ID must be region-N, with N counting up from 1 in file order.
    EXPECT_EQ((*i)[1].str(), std::to_string(++blocks));
  }
  // As many as the report's blocks.
  int reported = 0;
  // Searching again from at + 1 moves past the match just counted, so each report block is counted
  // once.
  for (size_t at = r.out.find("optimal alignment is:"); at != std::string::npos;
       at = r.out.find("optimal alignment is:", at + 1)) {
    ++reported;
  }
  EXPECT_EQ(blocks, reported);
  EXPECT_GT(blocks, 1);
  // The last region's FASTA header shows the member name with its spaces turned to '_' and the
  // region number of the last block.
  EXPECT_NE(ReadFile(fa).find(">Leu_gene_tRNA region-" + std::to_string(blocks) + " one of "), std::string::npos)
      << ReadFile(fa).substr(0, 400);
}

TEST(CliAlignmentFormats, CmbuildBuildsModelsFromRealPairs) {
  if (!HaveCmbuild()) GTEST_SKIP() << "cmbuild (Debian's infernal) is not installed";
  for (const std::string family : {"Plant_SRP.sto", "RNaseP.sto"}) {
    const std::string sto = TempPath(family);
    const auto r = RunCli("align '" + kInfernal + "/" + family + "#1' '" + kInfernal + "/" + family +
                          "#2' --at 1,1 -q --alignment " + sto);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto built = Cmbuild(sto);
    EXPECT_EQ(built.status, 0) << family << ": " << built.err << built.out;
    // cmbuild's summary line shows the number of sequences, 2 for a pair.
    EXPECT_NE(built.out.find(" 2 "), std::string::npos) << built.out;  // nseq
  }
}

TEST(CliAlignmentFormats, CmbuildBuildsAModelFromTheBestAgreeingRegion) {
  if (!HaveCmbuild()) GTEST_SKIP() << "cmbuild (Debian's infernal) is not installed";
  const std::string sto = TempPath("regions.sto"), json = TempPath("regions.json");
  const auto r = RunCli("decompose '" + kInfernal + "/tRNA.sto#1' '" + kInfernal + "/tRNA.sto#4' -q --json " + json +
                        " --alignments " + sto);
  ASSERT_EQ(r.status, 0) << r.err;
  std::smatch best;
  const std::string document = ReadFile(json);
  // The pattern expects the JSON to be written with ": " after the key.
  ASSERT_TRUE(std::regex_search(document, best, std::regex("\"best_polygon\": ([0-9]+)"))) << document;
  const std::string title = "region-" + best[1].str();
  // That region's block alone.
  const std::string all = ReadFile(sto);
  // The nearest Stockholm header before the chosen ID line is where that region's block starts.
  const size_t from = all.rfind("# STOCKHOLM 1.0\n", all.find("#=GF ID   " + title + "\n"));
  ASSERT_NE(from, std::string::npos);
  // The block runs up to and including its "//\n" terminator, three characters.
  const std::string one = Write("best.sto", all.substr(from, all.find("//\n", from) + 3 - from));
  const auto built = Cmbuild(one);
  EXPECT_EQ(built.status, 0) << built.err << built.out;
  // cmbuild names the model after the block's ID, so the region's title must appear in its output.
  EXPECT_NE(built.out.find(" " + title + " "), std::string::npos) << built.out;
  // And every region of the file, one model each.
  const auto every = Cmbuild(sto);
  EXPECT_EQ(every.status, 0) << every.err;
  EXPECT_NE(every.out.find(" " + title + " "), std::string::npos) << every.out;
}

}  // namespace
