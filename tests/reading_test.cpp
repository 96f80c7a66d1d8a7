// Reading numbers and real files right: stem numbers that would wrap, score
// texts that read back, scores beyond what the search resolves, documents
// held to the dialogs' limits, SS lines in the older convention, pairs
// dropped from a member told apart, bases written apart, wrapped records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "computation/computation.h"
#include "computation/document_file.h"
#include "engine/errors.h"
#include "engine/rna_structure.h"
#include "formats/dot_bracket.h"
#include "formats/read_structure.h"
#include "formats/score_text.h"
#include "formats/stockholm.h"

namespace zenphal {
namespace {

// Runs f and returns what() of any std::exception it throws, so the tests compare whole messages;
// other exceptions propagate, and no throw yields the marker text.
std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(nothing thrown)";
}

TEST(StemNumbers, AreRangeCheckedBeforeTheyWrap) {
  // 65536 65543 1 wraps to 0 7 1: a pair of ACGUACGU nobody wrote.
  EXPECT_EQ(*StemTextProblem("65536 65543 1"),
            "stem 1 (65536 65543 1): 65536 is larger than 32767, the largest position or number of pairs");
  // A number too long for any integer type is refused by the same check, which names the second
  // stem and echoes its digits as typed.
  EXPECT_EQ(*StemTextProblem("0 7 1  2 5 99999999999999999999"),
            "stem 2 (2 5 99999999999999999999): 99999999999999999999 is larger than 32767, the largest position "
            "or number of pairs");
  // Trailing characters make the whole token no number, rather than leaving it read by its leading
  // digits.
  EXPECT_EQ(*StemTextProblem("0 7 1x"), "stem 1 (0 7 1x): '1x' is not a whole number");
  // Leading zeros are accepted, 32767 itself is within range, and the third triple's zero pairs
  // raise no problem.
  EXPECT_FALSE(StemTextProblem("0 71 7 9 24 4 00032767 0 0").has_value());
  EXPECT_FALSE(StemTextProblem("").has_value());

  // Every way in: a layout text as read, in a computation; a document.
  const StructureRead layout = ReadStructureText("x\nACGUACGU\n>\n>\n (1)  65536  65543  1\n>\n");
  // The stem text keeps the layout's spacing but drops the bracketed stem number (1), so the raw
  // over-range values reach every later check.
  EXPECT_EQ(layout.StemText(), "  65536  65543  1 ");
  ComputationInput input;
  input.first.bases = input.second.bases = "ACGUACGU";
  input.first.typedStems = "0 7 1";
  input.second.typedStems = layout.StemText();
  input.second.label = "b.txt";
  // The computation refuses in its constructor and prefixes the structure's label to the stem
  // message.
  EXPECT_EQ(MessageOf([&] { Computation c(input); }),
            "b.txt: stem 1 (65536 65543 1): 65536 is larger than 32767, the largest position or number of pairs");
  input.second.typedStems = "0 7 1";
  std::string doc = DocumentToJson(input);
  // rfind picks the last "0 7 1", which holds the second structure's stems; 7 is the length of the
  // quoted text being replaced.
  doc.replace(doc.rfind("\"0 7 1\""), 7, "\"65536 65543 1\"");
  EXPECT_EQ(MessageOf([&] { DocumentFromJson(doc); }),
            "the field \"stems\" of \"rna2\": stem 1 (65536 65543 1): 65536 is larger than 32767, the largest "
            "position or number of pairs");
}

TEST(ScoreTexts, EveryWrittenScoreReadsBackAsTheSameFloat) {
  // The centre of 0,0.04: ShortestDecimalText gives "0.02", which the
  // dialogs' reading takes for another float.
  const float centre = (ParseScoreText("0") + ParseScoreText("0.04")) / 2.0f;
  // The shortest decimal of the midpoint parses, under the dialogs' reading, to a neighbouring
  // float, so it cannot be written as it is.
  EXPECT_NE(ParseScoreText(ShortestDecimalText(centre)), centre);
  // ScoreTextOf chooses a text that parses back to exactly this float.
  EXPECT_EQ(ParseScoreText(ScoreTextOf(centre)), centre);
  // 999999999.999999999 reads as 1e9, written "1e+09" by the shortest text.
  const float largest = ParseScoreText("999999999.999999999");
  // The 18-digit text rounds to kLargestScore, which ScoreTextOf writes as nine digits instead of
  // in exponent form.
  EXPECT_EQ(largest, kLargestScore);
  EXPECT_EQ(ScoreTextOf(largest), "999999999");
  EXPECT_EQ(ParseScoreText("999999999"), largest);
  // Texts unchanged where they read back already.
  for (const char* text : {"0", "1", "0.5", "1.7", "2", "0.3", "7", "0.25", "1.05"}) {
    const float v = ParseScoreText(text);
    // Where the shortest text already reads back, ScoreTextOf returns it unchanged.
    EXPECT_EQ(ScoreTextOf(v), ShortestDecimalText(v)) << text;
  }
  // Every value a score text gives, on a sample: read back exactly, a score text.
  for (const char* text : {"0.020000001", "0.1", "123456.789", "0.000000001", "999999.999999", "3.14159265",
                           "0.999999999", "16777217", "0.001", "1.999"}) {
    const float v = ParseScoreText(text);
    const std::string written = ScoreTextOf(v);
    EXPECT_TRUE(IsScoreText(written)) << text << " -> " << written;
    EXPECT_EQ(ParseScoreText(written), v) << text << " -> " << written;
  }
}

TEST(ScoreLimits, DocumentsAndSearchHoldTheDialogsLimits) {
  ComputationInput input;
  input.first.bases = input.second.bases = "GGGAAACCC";
  input.first.typedStems = input.second.typedStems = "0 8 3";
  input.scoring.fixed.match = kLargestScore;
  // The largest score a dialog takes goes into a document and comes back.
  EXPECT_EQ(DocumentFromJson(DocumentToJson(input)).scoring.fixed.match, kLargestScore);
  std::string doc = DocumentToJson(input);
  // 9 is the length of the key with its colon and space, so at is the number's first character,
  // and the splice replaces it up to the next comma.
  const size_t at = doc.find("\"match\": ") + 9;
  // 3e38 still fits a float but exceeds kLargestScore, so it is the field's limit that fails, not
  // the reading.
  const std::string tooLarge = doc.substr(0, at) + "3e38" + doc.substr(doc.find(',', at));
  EXPECT_EQ(MessageOf([&] { DocumentFromJson(tooLarge); }),
            "the field \"match\" is larger than a score can be (at most 9 digits before the point, as in the "
            "dialogs)");
  const std::string overflow = doc.substr(0, at) + "1e400" + doc.substr(doc.find(',', at));
  // 1e400 does not fit even a double; only the message's start is checked, through rfind at
  // position 0, and the full text is shown on failure.
  EXPECT_EQ(MessageOf([&] { DocumentFromJson(overflow); }).rfind("it holds a number too large to read: '1e400'", 0),
            0u)
      << MessageOf([&] { DocumentFromJson(overflow); });
  // The search is not started where single precision cannot resolve it.
  Computation computation(input);
  const std::string refused = MessageOf([&] { computation.Run(); });
  // The 18 bases are both nine-base structures together; Run refuses and leaves the computation
  // unrun.
  EXPECT_EQ(refused.rfind("scores up to 999999999 are too large to decompose for 18 bases", 0), 0u) << refused;
  EXPECT_FALSE(computation.HasRun());
  // Point queries still answer.
  EXPECT_EQ(computation.AlignAt(1.0f, 1.0f).record.matchCount, 9);
  // Ordinary scores run as ever.
  input.scoring.fixed.match = 1.0f;
  Computation ordinary(input);
  ordinary.Run();
  EXPECT_TRUE(ordinary.HasRun());
}

// Member a's SS line balances only with reversed brackets, b's balances neither way, and c has
// none; SS_cons holds the pairs in the usual direction.
const std::string kOldConvention =
    "# STOCKHOLM 1.0\n"
    "a      GGGAAACCC\n"
    "#=GR a SS >>>...<<<\n"
    "b      GGGAAACCC\n"
    "#=GR b SS >>>...>>>\n"
    "c      GGG-AACCC\n"
    "#=GC SS_cons <<<...>>>\n"
    "//\n";

TEST(StockholmSsLines, OldConventionReadReversedElseSsConsStandsIn) {
  // The unbalanced member does not fail the whole file; each member is judged only when its
  // structure is taken.
  const std::vector<StockholmAlignment> file = ReadStockholm(kOldConvention);  // not refused
  const StructureRead a = StockholmStructure(file[0], 0);
  EXPECT_EQ(a.StemText(), "0 8 3");
  ASSERT_EQ(a.notes.size(), 1u);
  EXPECT_EQ(a.notes[0], "its SS line (line 3) balances only with '>' opening and '<' closing, an older convention; "
                        "read so");
  const StructureRead b = StockholmStructure(file[0], 1);
  // b's pairs come from SS_cons projected onto its bases, which gives the same 0 8 3 here.
  EXPECT_EQ(b.StemText(), "0 8 3");  // SS_cons
  ASSERT_EQ(b.notes.size(), 1u);
  EXPECT_EQ(b.notes[0], "its SS line is no WUSS structure (line 5, column 11: '>' closes no '<', either way round); "
                        "SS_cons projected onto it instead");
  // Without SS_cons that member alone is refused, naming its line.
  const std::string noCons = "# STOCKHOLM 1.0\na GGGAAACCC\n#=GR a SS >>>...<<<\nb GGGAAACCC\n#=GR b SS >>>...>>>\n//\n";
  const std::vector<StockholmAlignment> bare = ReadStockholm(noCons);
  EXPECT_EQ(StockholmStructure(bare[0], 0).StemText(), "0 8 3");
  // With no SS_cons to fall back on, the refusal names the member and the line and column where
  // its SS line fails.
  EXPECT_EQ(MessageOf([&] { StockholmStructure(bare[0], 1); }),
            "'b': its SS line is no WUSS structure (line 5, column 11: '>' closes no '<', either way round) and the "
            "alignment has no #=GC SS_cons line to use instead");
}

TEST(StockholmSsLines, EveryMemberOfSrpEukIsReadable) {
  const std::string path = std::string(ZENPHAL_INFERNAL_DIR) + "/srp-euk.sto";
  FILE* f = std::fopen(path.c_str(), "rb");
  // A missing data file skips the test instead of failing it.
  if (f == nullptr) GTEST_SKIP() << path << " is not installed";
  std::string text;
  char buffer[65536];
  // Reads the whole file in 64 KiB chunks until fread returns 0.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  std::fclose(f);
  const std::vector<StockholmAlignment> file = ReadStockholm(text);
  ASSERT_EQ(file[0].sequences.size(), 37u);
  size_t reversed = 0;
  for (size_t s = 0; s < file[0].sequences.size(); ++s) {
    const StructureRead read = StockholmStructure(file[0], s);
    EXPECT_NO_THROW((void)CRnaStructure(read)) << s;
    // The bool adds 1 for each note that names the older convention.
    for (const std::string& note : read.notes) reversed += note.find("older convention") != std::string::npos;
  }
  // Most of the 37 members use the reversed brackets.
  EXPECT_GT(reversed, 30u);
}

TEST(StockholmDroppedPairs, HalvedAndAbsentPairsAreCountedApart) {
  // SS_cons has five pairs, 3 in the first stem and 2 in the second; halved gaps one partner
  // column, absent gaps both columns of the second stem's pairs, and mixed has one of the first
  // kind and two of the second.
  const std::string text =
      "# STOCKHOLM 1.0\n"
      "full   GGGAAACCCGGAAACC\n"
      "halved GGGAAACC-GGAAACC\n"
      "absent GGGAAACCC--AAA--\n"
      "mixed  GG-AAACCC--AAA--\n"
      "#=GC SS_cons <<<...>>><<...>>\n"
      "//\n";
  const std::vector<StockholmAlignment> file = ReadStockholm(text);
  // A member with every paired column filled gets no note.
  EXPECT_TRUE(StockholmStructure(file[0], 0).notes.empty());
  EXPECT_EQ(StockholmStructure(file[0], 1).notes.at(0), "1 of the 5 pairs of SS_cons dropped: a partner column is a gap in halved");
  EXPECT_EQ(StockholmStructure(file[0], 2).notes.at(0), "2 of the 5 pairs of SS_cons dropped: both columns are gaps in absent");
  EXPECT_EQ(StockholmStructure(file[0], 3).notes.at(0),
            "3 of the 5 pairs of SS_cons dropped: 1 with one partner column a gap in mixed, 2 absent from it (both "
            "columns gaps)");
}

TEST(BaseSpelling, WarnsWhenWrittenApartAndNormalises) {
  ComputationInput input;
  input.first.bases = "GCGGAUUUAGCUCAGUUGGGAGAGC";
  input.second.bases = "gcggauuuagcucaguugggagagc";
  input.first.label = "a.dbn";
  input.second.label = "b.dbn";
  // Bases compare exactly as written, so a whole sequence in the other case is warned about rather
  // than matched.
  EXPECT_EQ(*BaseSpellingWarning(input), "b.dbn is written in lower case and a.dbn in upper case; bases are "
                                          "compared exactly as written, so these bases mismatch");
  input.second.bases = "GCGGATTTAGCTCAGTTGGGAGAGC";
  EXPECT_EQ(*BaseSpellingWarning(input), "b.dbn has T where a.dbn has U; bases are compared exactly as written, so "
                                          "these bases mismatch");
  // After NormaliseBases the two sequences are equal here, and the warning is gone.
  NormaliseBases(input);
  EXPECT_EQ(input.second.bases, input.first.bases);
  EXPECT_FALSE(BaseSpellingWarning(input).has_value());
  // A few insert columns in lower case are no reason to warn.
  input.second.bases = "GCGGAUUUAGCUCAGUUGGGAgagc";
  EXPECT_FALSE(BaseSpellingWarning(input).has_value());
}

TEST(DotBracket, WrappedRecordsAreRead) {
  const StructureRead one = ReadStructureText(">one\nGGGAAACCCGGGAAACCC\n((((((...)))...)))\n");
  // The sequence and the structure each span two lines, and a trailing energy in parentheses is
  // accepted without a note.
  const StructureRead wrapped = ReadStructureText(">w\nGGGAAACCC\nGGGAAACCC\n((((((...\n)))...))) (-3.20)\n");
  EXPECT_EQ(wrapped.format, StructureFormat::kDotBracket);
  EXPECT_EQ(wrapped.bases, one.bases);
  EXPECT_EQ(wrapped.StemText(), one.StemText());
  EXPECT_TRUE(wrapped.notes.empty());
  // Two wrapped records; errors name the line of the character.
  const StructureRead second = ReadDotBracket(">a\nGGGA\nAACCC\n(((..\n.)))\n>b\nGG\nGAAACCC\n(((...)\n))\n", 2);
  EXPECT_EQ(second.bases, "GGGAAACCC");
  EXPECT_EQ(second.StemText(), "0 8 3");
  EXPECT_EQ(MessageOf([] { ReadDotBracket(">w\nGGGAAA\nCCC\n((....\n)))\n"); }),
            "line 5, column 3: ')' closes no '('");
  // Lengths are compared over the joined lines: 6 + 5 = 11 structure characters against 6 + 3 = 9
  // bases.
  EXPECT_EQ(MessageOf([] { ReadDotBracket(">w\nGGGAAA\nCCC\n(((...\n)))..\n"); }),
            "line 5: the structure has 11 characters but the sequence (lines 2 to 3) has 9");
}

}  // namespace
}  // namespace zenphal
