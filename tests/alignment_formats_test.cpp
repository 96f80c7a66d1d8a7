// Pairwise alignments in Stockholm, aligned FASTA and Clustal: small cases
// written out by hand, and every example pair written and read back through
// our own Stockholm reader to the same structures and the same alignment.
#include <gtest/gtest.h>

#include <algorithm>

#include "computation/computation.h"
#include "computation/outputs.h"
#include "formats/example_table.h"
#include "formats/stockholm.h"
#include "output/alignment_formats.h"
#include "alignment_readback.h"

namespace zenphal {
namespace {

// Rows as the aligner keeps them: last column first, '_' for a gap.
AlignedRows RowsOf(const std::string& top, const std::string& bottom) {
  AlignedRows rows;
  // The helper takes rows written left to right and reverses them into stored order, so "GGA_CC"
  // is kept as "CC_AGG".
  rows.topRow.assign(top.rbegin(), top.rend());
  rows.bottomRow.assign(bottom.rbegin(), bottom.rend());
  // The column count comes from the top row alone, so callers pass two rows of equal length.
  rows.columnCount = static_cast<int16_t>(top.size());
  return rows;
}

// Each pair is entered from both ends of the partner table, and -1 marks an unpaired base; every
// index in the pairs must be below the number of bases.
CRnaStructure Structure(const std::string& bases, const std::vector<std::pair<int, int>>& pairs) {
  PairTable partner(bases.size(), -1);
  for (const auto& [i, j] : pairs) {
    partner[static_cast<size_t>(i)] = j;
    partner[static_cast<size_t>(j)] = i;
  }
  return CRnaStructure(StructureFromPairs(bases, partner));
}

// This builds the same two-way partner table as Structure, but returns it as a plain vector so
// WussLine can be tested without building a structure.
std::vector<int> Partner(size_t n, const std::vector<std::pair<int, int>>& pairs) {
  std::vector<int> partner(n, -1);
  for (const auto& [i, j] : pairs) {
    partner[static_cast<size_t>(i)] = j;
    partner[static_cast<size_t>(j)] = i;
  }
  return partner;
}

TEST(WussLine, NestedPairsTakeAngleBracketsAndCrossingOnesLetters) {
  EXPECT_EQ(WussLine(Partner(6, {{0, 5}, {1, 4}})), "<<..>>");
  EXPECT_EQ(WussLine(Partner(4, {})), "....");
  // A pseudoknot: (2,7) and (3,6) cross (0,5) and (1,4).
  EXPECT_EQ(WussLine(Partner(8, {{0, 5}, {1, 4}, {2, 7}, {3, 6}})), "<<AA>>aa");
  // Two helices side by side stay angle brackets; a third kind crossing both
  // letters gets the next letter.
  EXPECT_EQ(WussLine(Partner(6, {{0, 2}, {3, 5}})), "<.><.>");
  // All three pairs cross one another: the first keeps angle brackets, the second takes A, and the
  // third, crossing both, takes B.
  EXPECT_EQ(WussLine(Partner(6, {{0, 3}, {1, 4}, {2, 5}})), "<AB>ab");
}

TEST(AlignmentFormats, ToyPairWrittenOutByHand) {
  const CRnaStructure one = Structure("GGAUCC", {{0, 5}, {1, 4}});
  const CRnaStructure two = Structure("GGACC", {{0, 4}});  // the inner pair missing
  const AlignedRows rows = RowsOf("GGAUCC", "GGA_CC");
  const AlignmentMember first{"one", &one}, second{"two", &two};
  const std::vector<AlignmentBlock> lone{{&rows, "", "toy"}};

  // In this expected text, '_' gaps come out as '-', and a gap column shows '.' in that row's SS
  // line; SS_cons marks only the outer pair, which both rows hold.
  EXPECT_EQ(AlignmentText(AlignmentFormat::kStockholm, first, second, lone),
            "# STOCKHOLM 1.0\n"
            "#=GF DE   toy\n"
            "\n"
            "one           GGAUCC\n"
            "#=GR one SS   <<..>>\n"
            "two           GGA-CC\n"
            "#=GR two SS   <....>\n"
            "#=GC SS_cons  <....>\n"
            "//\n");
  // FASTA puts the block's description after each name in the header and writes one unwrapped row
  // per member.
  EXPECT_EQ(AlignmentText(AlignmentFormat::kFasta, first, second, lone), ">one toy\nGGAUCC\n>two toy\nGGA-CC\n");
  // The Clustal conservation line has '*' where both bases are equal and a space at the gap
  // column.
  EXPECT_EQ(AlignmentText(AlignmentFormat::kClustal, first, second, lone),
            "CLUSTAL multiple sequence alignment by Zenphal\n"
            "\n\n"
            "one      GGAUCC\n"
            "two      GGA-CC\n"
            "         *** **\n"
            "\n");

  // Two blocks: each titled, Clustal's repeating its header.
  const AlignedRows other = RowsOf("GGAUCC_", "GG_A_CC");
  // These blocks carry IDs rather than a description, so Stockholm writes an ID line for each, and
  // FASTA titles each record with the block's ID.
  const std::vector<AlignmentBlock> two_blocks{{&rows, "region-1", ""}, {&other, "region-2", ""}};
  const std::string sto = AlignmentText(AlignmentFormat::kStockholm, first, second, two_blocks);
  EXPECT_NE(sto.find("#=GF ID   region-1\n\none "), std::string::npos) << sto;
  EXPECT_NE(sto.find("//\n# STOCKHOLM 1.0\n#=GF ID   region-2\n"), std::string::npos) << sto;
  EXPECT_NE(sto.find("two           GG-A-CC\n#=GR two SS   <.....>\n"), std::string::npos) << sto;
  EXPECT_EQ(AlignmentText(AlignmentFormat::kFasta, first, second, two_blocks),
            ">one region-1\nGGAUCC\n>two region-1\nGGA-CC\n>one region-2\nGGAUCC-\n>two region-2\nGG-A-CC\n");
  const std::string aln = AlignmentText(AlignmentFormat::kClustal, first, second, two_blocks);
  EXPECT_EQ(aln.find("CLUSTAL multiple sequence alignment by Zenphal, region-1\n"), 0u) << aln;
  EXPECT_NE(aln.find("\n\nCLUSTAL multiple sequence alignment by Zenphal, region-2\n"), std::string::npos) << aln;
}

// The reading layout puts each row between its name and a dot-bracket line, with '|' marking equal
// bases and '-' marking gaps in the sequence and structure lines.
TEST(AlignmentFormats, RowsBesideTheirStructuresForReading) {
  const CRnaStructure one = Structure("GGAUCC", {{0, 5}, {1, 4}});
  const CRnaStructure two = Structure("GGACC", {{0, 4}});
  const AlignedRows rows = RowsOf("GGAUCC", "GGA_CC");
  EXPECT_EQ(AnnotatedAlignmentText({"one", &one}, {"two", &two}, rows),
            "one  ((..))\n"
            "one  GGAUCC\n"
            "     ||| ||\n"
            "two  GGA-CC\n"
            "two  (..-.)\n");
  // In blocks; a mismatch marked '.', a pseudoknot's crossing pairs in [].
  const CRnaStructure knot = Structure("GGAACCUU", {{0, 5}, {1, 4}, {2, 7}, {3, 6}});
  const CRnaStructure plain = Structure("GCAACCUU", {});
  const AlignedRows knotted = RowsOf("GGAACCUU", "GCAACCUU");
  // A width of 5 splits the eight columns into blocks of 5 and 3, and the empty second name falls
  // back to RNA2. Column 1 (G over C) is a mismatch, so it is marked '.'.
  EXPECT_EQ(AnnotatedAlignmentText({"knot", &knot}, {"", &plain}, knotted, 5),
            "knot  (([[)\n"
            "knot  GGAAC\n"
            "      |.|||\n"
            "RNA2  GCAAC\n"
            "RNA2  .....\n"
            "\n"
            "knot  )]]\n"
            "knot  CUU\n"
            "      |||\n"
            "RNA2  CUU\n"
            "RNA2  ...\n");
}

// 130 columns wrap as 60, 60 and 10, and each block ends with its own conservation line and a
// blank line.
TEST(AlignmentFormats, ClustalWrapsAtSixtyColumns) {
  const std::string bases(130, 'A');
  const CRnaStructure one = Structure(bases, {}), two = Structure(bases, {});
  const AlignedRows rows = RowsOf(bases, bases);
  const std::string aln = AlignmentText(AlignmentFormat::kClustal, {"a", &one}, {"b", &two}, {{&rows, "", ""}});
  const std::string row60 = "a      " + std::string(60, 'A') + "\n";
  const std::string row10 = "a      " + std::string(10, 'A') + "\n";
  EXPECT_NE(aln.find(row60 + "b      " + std::string(60, 'A') + "\n       " + std::string(60, '*') + "\n\n" + row60),
            std::string::npos)
      << aln;
  EXPECT_NE(aln.find(row10 + "b      " + std::string(10, 'A') + "\n       " + std::string(10, '*') + "\n\n"),
            std::string::npos);
}

TEST(AlignmentFormats, RowNamesAreOneWordAndApart) {
  // Spaces and tabs become '_', empty names get RNA1 and RNA2, equal names get _1 and _2, and a
  // leading '#' or '>' is replaced by '_', so the written files cannot misread a row as a header
  // or markup line.
  EXPECT_EQ(AlignmentRowNames("yeast tRNA", "Leu\tgene"), (std::pair<std::string, std::string>{"yeast_tRNA", "Leu_gene"}));
  EXPECT_EQ(AlignmentRowNames("", ""), (std::pair<std::string, std::string>{"RNA1", "RNA2"}));
  EXPECT_EQ(AlignmentRowNames("x", "x"), (std::pair<std::string, std::string>{"x_1", "x_2"}));
  EXPECT_EQ(AlignmentRowNames("#=GC", ">a"), (std::pair<std::string, std::string>{"_=GC", "_a"}));
}

TEST(AlignmentFormats, FormatsByNameAndExtension) {
  // Extensions match in any case, but only on the last path component, and a bare ".sto" with no
  // stem gives no format.
  EXPECT_EQ(AlignmentFormatOfPath("out/pair.sto"), AlignmentFormat::kStockholm);
  EXPECT_EQ(AlignmentFormatOfPath("PAIR.STK"), AlignmentFormat::kStockholm);
  EXPECT_EQ(AlignmentFormatOfPath("a.fa"), AlignmentFormat::kFasta);
  EXPECT_EQ(AlignmentFormatOfPath("a.afa"), AlignmentFormat::kFasta);
  EXPECT_EQ(AlignmentFormatOfPath("a.fasta"), AlignmentFormat::kFasta);
  EXPECT_EQ(AlignmentFormatOfPath("a.aln"), AlignmentFormat::kClustal);
  EXPECT_EQ(AlignmentFormatOfPath("a.txt"), std::nullopt);
  EXPECT_EQ(AlignmentFormatOfPath("dir.sto/a"), std::nullopt);
  EXPECT_EQ(AlignmentFormatOfPath(".sto"), std::nullopt);
  for (const AlignmentFormat f : {AlignmentFormat::kStockholm, AlignmentFormat::kFasta, AlignmentFormat::kClustal}) {
    // Every format's name must map back to that format. The capitalised "Stockholm" below is not a
    // name that AlignmentFormatFromName accepts.
    EXPECT_EQ(AlignmentFormatFromName(AlignmentFormatName(f)), f);
  }
  EXPECT_EQ(AlignmentFormatFromName("Stockholm"), std::nullopt);
}

TEST(AlignmentFormats, RefusesRowsAndBasesTheFormatsCannotCarry) {
  const CRnaStructure dashed = Structure("GA-C", {});
  const CRnaStructure plain = Structure("GAUC", {});
  const AlignedRows rows = RowsOf("GA-C", "GAUC");
  // A '-' inside the bases would be read back as a gap, so writing one is refused.
  EXPECT_THROW(AlignmentText(AlignmentFormat::kFasta, {"a", &dashed}, {"b", &plain}, {{&rows, "", ""}}), InputError);
  const AlignedRows wrong = RowsOf("GAUG", "GAUC");
  // The rows must spell the structures' own bases: here the top row ends in G where the structure
  // has C.
  EXPECT_THROW(AlignmentText(AlignmentFormat::kFasta, {"a", &plain}, {"b", &plain}, {{&wrong, "", ""}}), InputError);
  const AlignedRows short_ = RowsOf("GAU_", "GAUC");
  // These rows hold one base fewer than the structure, so they do not cover all of it and are
  // refused.
  EXPECT_THROW(AlignmentText(AlignmentFormat::kFasta, {"a", &plain}, {"b", &plain}, {{&short_, "", ""}}), InputError);
}

TEST(AlignmentFormats, EveryExamplePairReadsBackFromStockholm) {
  // Each unordered pair of examples is checked, each example against itself included, at three
  // points in the plane; the source labels count from 1.
  for (int a = 0; a < kExampleCount; ++a) {
    for (int b = a; b < kExampleCount; ++b) {
      ComputationInput in;
      in.first = SourceOf(StructureFromTexts(std::string(ExampleTable()[a].bases), std::string(ExampleTable()[a].stems),
                                             std::string(ExampleTable()[a].name)),
                          "example:" + std::to_string(a + 1));
      in.second = SourceOf(StructureFromTexts(std::string(ExampleTable()[b].bases),
                                              std::string(ExampleTable()[b].stems), std::string(ExampleTable()[b].name)),
                           "example:" + std::to_string(b + 1));
      Computation c(in);
      for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 0.5f}}) {
        const PointResult point = c.AlignAt(x, y);
        SCOPED_TRACE(std::to_string(a + 1) + " " + std::to_string(b + 1) + " at " + std::to_string(x));
        // Each result must read back through the Stockholm reader to the same structures and the
        // same rows.
        ExpectReadsBack(c, point.record.rows, PointAlignmentText(c, point, AlignmentFormat::kStockholm));
      }
    }
  }
}

}  // namespace
}  // namespace zenphal
