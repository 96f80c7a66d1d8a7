// The structure value every reader gives back, and the format registry the
// readers, the command line, the dialog and Python list the formats from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "computation/computation.h"
#include "engine/errors.h"
#include "engine/rna_structure.h"
#include "formats/format_registry.h"
#include "formats/help_form.h"
#include "formats/example_table.h"
#include "formats/read_structure.h"
#include "formats/structure_source.h"

namespace zenphal {
namespace {

// One hairpin: (0,8), (1,7), (2,6).
const char* const kBases = "GGGAAAUCC";
const PairTable kHairpin = {8, 7, 6, -1, -1, -1, 2, 1, 0};

const SecondaryStructure& ValueOf(const StructureRead& read) { return read; }

TEST(StructureValue, NamesFromHeadersTitlesAndTheExampleTable) {
  const std::string body = "1 G 0 2 0 1\n2 C 1 0 0 2\n";
  for (const auto& [header, name] : {std::pair{"2 hairpin\n", "hairpin"},
                                     {"  2   yeast tRNA  \n", "yeast tRNA"},
                                     {"2 ENERGY = -21.5  yeast tRNA\n", "yeast tRNA"},
                                     {"2\tdG = -1.2 [initially -1.5]\ttRNA\n", "tRNA"},
                                     {"2 dG = -1.2\n", ""},
                                     {"2\n", ""},
                                     {"2 ENERGYless\n", "ENERGYless"}}) {
    EXPECT_EQ(ReadStructureText(header + body).name, name) << header;
  }
  EXPECT_EQ(ReadStructureText(">  yeast tRNA  \nGC\n..\n").name, "yeast tRNA");
  EXPECT_EQ(ReadStructureText("GC\n..\n").name, "");
  EXPECT_EQ(ReadStructureText(">a\nGC\n..\n>b\nGG\n..\n", StructureFormat::kAuto, 2).name, "b");
  EXPECT_EQ(ExampleStructureOf(5).name, "yeast tRNA");
  EXPECT_EQ(LoadStructureSource("example:6").name, "Leu gene tRNA");
}

TEST(StructureValue, ADotBracketACtABpseqAndAStockholmMemberGiveOneValue) {
  const StructureRead dbn = ReadStructureText(">hairpin\nGGGAAAUCC\n(((...)))\n");
  const StructureRead ct = ReadStructureText(
      "9 hairpin\n1 G 0 2 9 1\n2 G 1 3 8 2\n3 G 2 4 7 3\n4 A 3 5 0 4\n5 A 4 6 0 5\n6 A 5 7 0 6\n"
      "7 U 6 8 3 7\n8 C 7 9 2 8\n9 C 8 0 1 9\n");
  const StructureRead bpseq = ReadStructureText("1 G 9\n2 G 8\n3 G 7\n4 A 0\n5 A 0\n6 A 0\n7 U 3\n8 C 2\n9 C 1\n");
  const StructureRead sto = ReadStructureText("# STOCKHOLM 1.0\nh1 GGG-AAAUCC\n#=GC SS_cons (((-...)))\n//\n");
  EXPECT_EQ(dbn.format, StructureFormat::kDotBracket);
  EXPECT_EQ(ct.format, StructureFormat::kCt);
  EXPECT_EQ(bpseq.format, StructureFormat::kBpseq);
  EXPECT_EQ(sto.format, StructureFormat::kStockholm);
  // By hand: the bases, the pair table, no typed stems; the name the
  // dot-bracket header and the CT title give (BPSEQ has none).
  const SecondaryStructure expected = StructureFromPairs(kBases, kHairpin);
  EXPECT_EQ(ValueOf(dbn), StructureFromPairs(kBases, kHairpin, "hairpin"));
  EXPECT_EQ(ValueOf(ct), StructureFromPairs(kBases, kHairpin, "hairpin"));
  EXPECT_EQ(ValueOf(bpseq), expected);
  // The Stockholm member without the gap column, named as in its file.
  EXPECT_EQ(ValueOf(sto), StructureFromPairs(kBases, kHairpin, "h1"));
  // Its stem text is made from the pairs only where one is shown.
  EXPECT_EQ(expected.StemText(), "0 8 3");
  // The engine takes the table as it is: the same structure as from the
  // stem text, pairs numbered by their right ends (6, 7, 8).
  const CRnaStructure fromPairs(expected);
  const CRnaStructure fromText(kBases, "0 8 3");
  EXPECT_EQ(fromPairs.sequence, fromText.sequence);
  EXPECT_EQ(fromPairs.partner, (std::vector<int16_t>{8, 7, 6, 3, 4, 5, 2, 1, 0}));
  EXPECT_EQ(fromPairs.partner, fromText.partner);
  EXPECT_EQ(fromPairs.pairIndex, (std::vector<int16_t>{-1, -1, -1, -1, -1, -1, 0, 1, 2}));
  EXPECT_EQ(fromPairs.pairIndex, fromText.pairIndex);
  EXPECT_EQ(fromPairs.pairCount, 3);
  EXPECT_EQ(fromPairs.stemText, "0 8 3");
  // Stems are runs of stacked pairs: a bulge ends one.
  EXPECT_EQ(StemsFromPairs({12, 11, -1, 9, 8, -1, -1, -1, 4, 3, -1, 1, 0}),
            (std::vector<Stem>{{0, 12, 2}, {3, 9, 2}}));
}

TEST(StructureValue, KeepsTheStemTextAsTyped) {
  // The dialog's layout: each stem line's numbers, spaces and all.
  const StructureRead layout = ReadStructureText("hairpin:\r\n GGGAAAUCC\r\n>\r\n>\r\n (1)  0  8  3\r\n>\r\n");
  EXPECT_EQ(layout.format, StructureFormat::kLayout);
  EXPECT_EQ(layout.bases, kBases);
  EXPECT_EQ(layout.typedStems, "  0  8  3 ");
  EXPECT_TRUE(layout.pairs.empty());
  // The Help page's form: the numbers joined by single spaces.
  EXPECT_EQ(ReadSequenceAndStems("GGGAAAUCC\n0, 8, 3")->typedStems, "0 8 3");
  // The engine reads the typed text and keeps it, so the reports print it
  // as typed; a typed text stands for the pairs even beside a table.
  SecondaryStructure both = ValueOf(layout);
  both.pairs = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
  for (const SecondaryStructure& value : {ValueOf(layout), both}) {
    const CRnaStructure s(value);
    EXPECT_EQ(s.stemText, "  0  8  3 ");
    EXPECT_EQ(s.partner, (std::vector<int16_t>{8, 7, 6, 3, 4, 5, 2, 1, 0}));
  }
  // Through a computation too: the typed text, and the text made from a table.
  ComputationInput input;
  input.first.SetStructure(layout);
  input.second.SetStructure(StructureFromPairs(kBases, kHairpin));
  const Computation c(input);
  EXPECT_EQ(c.First().stemText, "  0  8  3 ");
  EXPECT_EQ(c.Second().stemText, "0 8 3");
  EXPECT_EQ(c.First().partner, c.Second().partner);
  // An empty table: nothing pairs.
  EXPECT_EQ(CRnaStructure(StructureFromPairs("ACGU", {})).pairCount, 0);
}

TEST(StructureValue, TablesThatDoNotFitTheirBasesAreRefused) {
  EXPECT_THROW((void)CRnaStructure(StructureFromPairs("GC", {1, -1})), InputError);      // one-sided
  EXPECT_THROW((void)CRnaStructure(StructureFromPairs("GC", {1, 0, -1})), InputError);   // three entries
  EXPECT_THROW((void)CRnaStructure(StructureFromPairs("GAC", {0, -1, -1})), InputError); // itself
  EXPECT_THROW((void)CRnaStructure(StructureFromPairs("GC", {5, -1})), InputError);      // beyond
}

TEST(FormatRegistry, ListsEveryFormatOnceInItsOrders) {
  const auto names = [](const std::vector<const StructureFormatEntry*>& entries) {
    std::vector<std::string> n;
    for (const StructureFormatEntry* e : entries) n.emplace_back(e->name);
    return n;
  };
  // The order of the rules by which a text's format is told.
  EXPECT_EQ(names(StructureFormatsByDetection()),
            (std::vector<std::string>{"layout", "stockholm", "ct", "bpseq", "dot-bracket"}));
  // --format's choices, and the titles as sentences name them.
  EXPECT_EQ(StructureFormatNames(),
            (std::vector<std::string>{"auto", "layout", "dot-bracket", "ct", "bpseq", "stockholm"}));
  EXPECT_EQ(StructureFormatTitles(), "the input dialog's layout, dot-bracket, CT, BPSEQ or Stockholm");
  EXPECT_EQ(StructureFormatTitles(false), "dot-bracket, CT, BPSEQ or Stockholm");
  // The file dialog's filters: the family files first.
  EXPECT_EQ(names(StructureFormatsByDialog()),
            (std::vector<std::string>{"layout", "stockholm", "dot-bracket", "ct", "bpseq"}));
  for (const StructureFormatEntry& e : StructureFormats()) {
    EXPECT_EQ(StructureFormatFromName(e.name), e.format);
    EXPECT_EQ(StructureFormatName(e.format), e.name);
    EXPECT_EQ(StructureFormatTitle(e.format), e.title);
    EXPECT_NE(StructureFormatOptionHelp().find(std::string(e.name) + " (" + std::string(e.description) + ")"),
              std::string::npos);
  }
  EXPECT_EQ(StructureFormatFromName("auto"), StructureFormat::kAuto);
  EXPECT_EQ(StructureFormatFromName("fasta"), std::nullopt);
  // The first rule that fits decides: a layout text whose stems are numbers
  // is the layout even when its first lines read as a dot-bracket record
  // (the layout passes over the brackets among its bases).
  const std::string both = ">x\nGGGAAAUCC\n(((...)))\n>\n>\n (1) 0 8 3\n>\n";
  EXPECT_TRUE(StructureFormatEntryOf(StructureFormat::kDotBracket).looksLike(both, formats::SplitLines(both)));
  EXPECT_EQ(DetectStructureFormat(both), StructureFormat::kLayout);
  EXPECT_EQ(ReadStructureText(both).typedStems, " 0 8 3 ");
  EXPECT_EQ(DetectStructureFormat("# STOCKHOLM 1.0\nx ACGU\n#=GC SS_cons ....\n//\n"), StructureFormat::kStockholm);
}

}  // namespace
}  // namespace zenphal
