// The computation layer: defaults, the checks that name a field, building,
// the point query and the outputs.
#include <gtest/gtest.h>

#include <map>

#include "computation/computation.h"
#include "computation/document_file.h"
#include "computation/outputs.h"
#include "formats/example_table.h"
#include "formats/score_text.h"
#include "test_support.h"

namespace zenphal {
namespace {

ComputationInput Trnas() { return testing::TrnaInput(); }

// The field a call rejects, or nullopt when it accepts.
template <typename F>
std::optional<InputField> RejectedField(F&& call) {
  try {
    call();
  } catch (const FieldError& e) {
    return e.field;
  }
  return std::nullopt;
}

TEST(ComputationInput, DefaultsAreTheValuesOfTheDefaultTexts) {
  const ScoreTexts texts;
  ScoringModel read;
  read.fixed.match = read.fixed.indel = read.x.from = read.x.to = read.y.from = read.y.to = -7.0f;
  ReadScores(texts, read);
  EXPECT_EQ(read, ScoringModel{});
  EXPECT_EQ(ComputationInput{}.scoring, ScoringModel{});
}

TEST(ScoringModel, DefaultsAreTheFirstDesignsPlaneAndScores) {
  const ScoringModel m;
  EXPECT_EQ(m.plane, kMismatchGapPlane);
  EXPECT_EQ(m.plane.x, ScoreKind::kMismatch);
  EXPECT_EQ(m.plane.y, ScoreKind::kGap);
  EXPECT_EQ(m.mode, AlignmentMode::kGlobal);
  EXPECT_EQ(m.fixed.match, 1.0f);
  EXPECT_EQ(m.fixed.indel, 0.5f);
  EXPECT_EQ(m.x, (ScoreRange{0.0f, 2.0f}));
  EXPECT_EQ(m.y, (ScoreRange{0.0f, 2.0f}));
  EXPECT_EQ(FirstFault(m), std::nullopt);
  // The four scores at a point: the fixed two from the model, the plane's
  // from the point; the largest each takes in the rectangle.
  EXPECT_EQ(m.At(0.25f, 3.0f), (PointScores{.match = 1.0f, .indel = 0.5f, .mismatch = 0.25f, .gap = 3.0f}));
  EXPECT_EQ(m.Largest(ScoreKind::kMatch), 1.0f);
  EXPECT_EQ(m.Largest(ScoreKind::kGap), 2.0f);
  // The score fields in the dialogs' order.
  ScoringModel fields;
  std::vector<InputField> order;
  for (const auto& [id, value] : ScoreFieldValues(fields)) order.push_back(id);
  EXPECT_EQ(order, (std::vector<InputField>{InputField::kMatch, InputField::kIndel, InputField::kMismatchFrom,
                                            InputField::kMismatchTo, InputField::kGapFrom, InputField::kGapTo}));
}

TEST(ScoringModel, ChecksThePlaneThenTheXRangeThenTheYRange) {
  ScoringModel m;
  m.x = {2.0f, 2.0f};
  m.y = {5.0f, 1.0f};
  auto fault = FirstFault(m);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->what, ModelFault::What::kRange);
  EXPECT_EQ(fault->kind, ScoreKind::kMismatch);
  EXPECT_EQ(fault->range, RangeFault::kEmptyOrInverted);
  m.x = {0.0f, 2.0f};
  fault = FirstFault(m);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->kind, ScoreKind::kGap);
  // A plane that names one score twice comes first, and is told at its field.
  m.plane = Plane{ScoreKind::kGap, ScoreKind::kGap};
  fault = FirstFault(m);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->what, ModelFault::What::kPlane);
  EXPECT_EQ(RejectedField([&] { CheckRanges(m); }), InputField::kGapFrom);
  // Another plane: its ranges are named and checked by their scores.
  m.plane = Plane{ScoreKind::kIndel, ScoreKind::kGap};
  m.y = {0.0f, 2.0f};
  m.x = {1.0f, 1.005f};
  try {
    CheckRanges(m);
    FAIL() << "accepted an indel range of 0.005";
  } catch (const FieldError& e) {
    EXPECT_EQ(e.field, InputField::kIndelFrom);
    EXPECT_TRUE(std::string(e.what()).starts_with("indel score range [1, 1.004] is narrower than 0.01")) << e.what();
  }
}

TEST(ComputationInput, ScoreErrorsNameTheFieldAndKeepTheText) {
  ScoreTexts texts;
  texts.indel = " 1e3";
  try {
    ComputationInput in;
    ReadScores(texts, in.scoring);
    FAIL() << "accepted 1e3";
  } catch (const FieldError& e) {
    EXPECT_EQ(e.field, InputField::kIndel);
    EXPECT_EQ(e.text, " 1e3");
    EXPECT_EQ(std::string(e.what()), "indel score: ' 1e3' " + e.problem);
  }
  // The first wrong field is the one named, and nothing is changed.
  texts.match = "x";
  ComputationInput in;
  EXPECT_EQ(RejectedField([&] { ReadScores(texts, in.scoring); }), InputField::kMatch);
  EXPECT_EQ(in, ComputationInput{});
}

TEST(ComputationInput, ReadsTheScoreFieldsOfAnyPlane) {
  // Every score field names one score and one role, and back.
  for (const ScoreKind kind : kScoreKinds) {
    EXPECT_EQ(ScoreFieldRoleOf(ValueField(kind)), (ScoreFieldRole{kind, ScoreFieldRole::End::kValue}));
    EXPECT_EQ(ScoreFieldRoleOf(RangeField(kind)), (ScoreFieldRole{kind, ScoreFieldRole::End::kFrom}));
    EXPECT_EQ(ScoreFieldRoleOf(RangeField(kind, true)), (ScoreFieldRole{kind, ScoreFieldRole::End::kTo}));
  }
  EXPECT_EQ(ScoreFieldRoleOf(InputField::kPointGap), std::nullopt);
  EXPECT_EQ(FieldTitle(InputField::kMismatch), "mismatch score");
  EXPECT_EQ(FieldTitle(InputField::kMatchTo), "match score range to");

  // The default plane's six texts read as ReadScores reads them.
  const ScoreTexts defaults;
  const auto defaultText = [&](InputField f) {
    switch (f) {
      case InputField::kMatch: return defaults.match;
      case InputField::kIndel: return defaults.indel;
      case InputField::kMismatchFrom: return defaults.mismatchFrom;
      case InputField::kMismatchTo: return defaults.mismatchTo;
      case InputField::kGapFrom: return defaults.gapFrom;
      case InputField::kGapTo: return defaults.gapTo;
      default: ADD_FAILURE() << FieldTitle(f); return std::string();
    }
  };
  EXPECT_EQ(ReadScoreFields(kMismatchGapPlane, defaultText), ScoringModel{});

  // Indel x gap: match and mismatch are values, indel and gap ranges, in
  // that order.
  const Plane indelGap{ScoreKind::kIndel, ScoreKind::kGap};
  std::map<InputField, std::string> texts = {{InputField::kMatch, "1.0"},     {InputField::kMismatch, " "},
                                             {InputField::kIndelFrom, "0"},   {InputField::kIndelTo, "2"},
                                             {InputField::kGapFrom, "0.5"}, {InputField::kGapTo, "4"}};
  std::vector<InputField> order;
  const auto textOf = [&](InputField f) {
    order.push_back(f);
    return texts.at(f);
  };
  try {
    ReadScoreFields(indelGap, textOf);
    FAIL() << "accepted no mismatch score";
  } catch (const FieldError& e) {
    EXPECT_EQ(e.field, InputField::kMismatch);
    EXPECT_STREQ(e.what(), "the mismatch score is off the plane (indel x gap) and has no default; give its value, "
                           "such as 1");
  }
  texts[InputField::kMismatch] = "1";
  order.clear();
  const ScoringModel read = ReadScoreFields(indelGap, textOf);
  EXPECT_EQ(order, (std::vector<InputField>{InputField::kMatch, InputField::kMismatch, InputField::kIndelFrom,
                                            InputField::kIndelTo, InputField::kGapFrom, InputField::kGapTo}));
  ScoringModel expected;
  expected.plane = indelGap;
  expected.fixed = PointScores{.match = 1.0f, .indel = 0.0f, .mismatch = 1.0f, .gap = 0.0f};
  expected.x = {0.0f, 2.0f};
  expected.y = {0.5f, 4.0f};
  EXPECT_EQ(read, expected);
  // A match x gap plane: both ends of the match range are fields of their own.
  ScoringModel matchGap;
  matchGap.plane = Plane{ScoreKind::kMatch, ScoreKind::kGap};
  std::vector<InputField> fields;
  for (const auto& [id, value] : ScoreFieldValues(matchGap)) fields.push_back(id);
  EXPECT_EQ(fields, (std::vector<InputField>{InputField::kMismatch, InputField::kIndel, InputField::kMatchFrom,
                                             InputField::kMatchTo, InputField::kGapFrom, InputField::kGapTo}));
  // A range fault is told at the range's lower end.
  texts[InputField::kIndelTo] = "0";
  EXPECT_EQ(RejectedField([&] { ReadScoreFields(indelGap, textOf); }), InputField::kIndelFrom);
}

TEST(ComputationInput, RangesAreCheckedByRange) {
  const struct {
    float mismatchFrom, mismatchTo, gapFrom, gapTo;
    std::optional<InputField> field;
  } cases[] = {
      {0, 2, 0, 2, std::nullopt},
      {2, 2, 0, 2, InputField::kMismatchFrom},  // empty
      {3, 1, 0, 2, InputField::kMismatchFrom},  // inverted
      {0, 2, 0, 0, InputField::kGapFrom},
      {0, 2, 5, 1, InputField::kGapFrom},
      {0, std::numeric_limits<float>::infinity(), 0, 1, InputField::kMismatchFrom},
  };
  for (const auto& c : cases) {
    ComputationInput in;
    in.scoring.x.from = c.mismatchFrom;
    in.scoring.x.to = c.mismatchTo;
    in.scoring.y.from = c.gapFrom;
    in.scoring.y.to = c.gapTo;
    EXPECT_EQ(RejectedField([&] { CheckRanges(in); }), c.field) << c.mismatchFrom << " " << c.gapTo;
  }
}

TEST(ComputationInput, RangeMessagesWriteTheEndsAsTheReportsDo) {
  // The ends as read from their texts, written as the reports write scores:
  // whole numbers without a point, others with three truncated decimals.
  const auto problem = [](const char* name, const char* from, const char* to) {
    return RangeProblem(name, ParseScoreText(from), ParseScoreText(to)).value_or("accepted");
  };
  const std::string tooNarrow =
      "is narrower than 0.01; the search tells scores apart only to 0.001 and cannot decompose so narrow a strip";
  EXPECT_EQ(problem("mismatch score", "0", "0.005"), "mismatch score range [0, 0.005] " + tooNarrow);
  EXPECT_EQ(problem("gap score", "1.05", "1.055"), "gap score range [1.049, 1.054] " + tooNarrow);
  EXPECT_EQ(problem("gap score", "2", "1"),
            "gap score range [2, 1] is empty or inverted; the lower end must be below the upper end");
  EXPECT_EQ(problem("gap score", "2.5", "2.5"),
            "gap score range [2.500, 2.500] is empty or inverted; the lower end must be below the upper end");
  EXPECT_EQ(problem("gap score", "0", "0.01"), "accepted");
  EXPECT_EQ(*RangeProblem("gap score", -0.5f, 2.0f),
            "gap score range [-0.500, 2] reaches below 0; scores must be 0 or more");
  EXPECT_EQ(*RangeProblem("mismatch score", 0.0f, std::numeric_limits<float>::infinity()),
            "mismatch score range [0, inf] is not finite");
  // CheckRanges throws that text, naming the range's first field.
  ComputationInput in;
  in.scoring.y.to = ParseScoreText("0.005");
  try {
    CheckRanges(in);
    FAIL() << "accepted a gap range of 0.005";
  } catch (const FieldError& e) {
    EXPECT_EQ(e.field, InputField::kGapFrom);
    EXPECT_EQ(std::string(e.what()), "gap score range [0, 0.005] " + tooNarrow);
  }
}

TEST(Computation, StructureErrorsNameTheStructureByItsLabel) {
  ComputationInput in = Trnas();
  in.second.label = "my.ct#2";
  in.second.typedStems = "0 3";
  try {
    Computation c(in);
    FAIL() << "accepted a stem of two numbers";
  } catch (const FieldError& e) {
    EXPECT_EQ(e.field, InputField::kRna2);
    EXPECT_TRUE(std::string(e.what()).starts_with("my.ct#2: ")) << e.what();
  }
  in = Trnas();
  in.first.bases.clear();
  EXPECT_EQ(RejectedField([&] { Computation c(in); }), InputField::kRna1);
  // The ranges are checked before anything is built.
  in = Trnas();
  in.scoring.y.to = 0.0f;
  EXPECT_EQ(RejectedField([&] { Computation c(in); }), InputField::kGapFrom);
}

TEST(Computation, PointQueryAndReportsOfTheTrnas) {
  ComputationInput in = Trnas();
  in.scoring.fixed.match = 2.0f;
  in.scoring.fixed.indel = 1.0f;
  Computation c(in);
  EXPECT_FALSE(c.HasRun());
  const PointResult p = c.AlignAt(1.0f, 4.0f);
  EXPECT_EQ(p.score, -30.0);
  EXPECT_EQ(p.record.matchCount, 23);
  EXPECT_EQ(p.record.mismatchCount, 48);
  EXPECT_EQ(p.record.gapCount, 5);
  EXPECT_TRUE(PointReportText(c, p).starts_with("MatchScore:2\r\nMismatchScore:1\r\nIndelScore:1\r\nGapScore:4\r\n"));
  EXPECT_TRUE(PointJsonText(p).starts_with("{\n  \"score\": -30.0,\n  \"counts\": {\n    \"match\": 23,"));
}

TEST(Computation, RunDecomposesTheRectangle) {
  Computation c(Trnas());
  c.Run();
  EXPECT_TRUE(c.HasRun());
  EXPECT_EQ(c.Decomposition().PolygonCount(), 26);
  const std::string report = AllAlignmentsText(c);
  EXPECT_NE(report.find("There are 26 optimal alignments in parametric space:\r\n"), std::string::npos);
  EXPECT_NE(DecompositionJsonText(c).find("\"aligner_calls\": 381"), std::string::npos);
}

// The default model writes the fields it always has; another plane is
// named and read back; a plane or a mode no model has is refused.
TEST(DocumentFile, ScoringModelIsWrittenAndReadWhole) {
  const std::string plain = DocumentToJson(Trnas());
  EXPECT_EQ(plain.find("\"plane\""), std::string::npos);
  EXPECT_EQ(plain.find("\"mode\""), std::string::npos);
  EXPECT_NE(plain.find("\"match\": 1.0,\n  \"indel\": 0.5,\n  \"mismatch_range\": [\n    0.0,\n    2.0\n  ],\n  \"gap_range\""),
            std::string::npos)
      << plain;
  ComputationInput in = Trnas();
  in.scoring.plane = Plane{ScoreKind::kIndel, ScoreKind::kGap};
  in.scoring.fixed = PointScores{.match = 1.0f, .indel = 0.0f, .mismatch = 1.5f, .gap = 0.0f};
  in.scoring.x = ScoreRange{0.25f, 3.0f};
  const std::string text = DocumentToJson(in);
  EXPECT_NE(text.find("\"plane\": [\n    \"indel\",\n    \"gap\"\n  ],\n  \"match\": 1.0,\n  \"mismatch\": 1.5,\n"
                      "  \"indel_range\": [\n    0.25,\n    3.0\n  ],\n  \"gap_range\""),
            std::string::npos)
      << text;
  EXPECT_EQ(DocumentFromJson(text), in);
  std::string twice = text;
  twice.replace(twice.find("\"indel\","), 8, "\"gap\",");
  EXPECT_THROW(DocumentFromJson(twice), InputError);
  std::string moded = plain;
  moded.replace(moded.find("\"version\": 1,"), 13, "\"version\": 1,\n  \"mode\": \"sideways\",");
  EXPECT_THROW(DocumentFromJson(moded), InputError);
  moded = plain;
  moded.replace(moded.find("\"version\": 1,"), 13, "\"version\": 1,\n  \"mode\": \"global\",");
  EXPECT_EQ(DocumentFromJson(moded), Trnas());
}

// End-free mode is stored as "mode": "end-free" and read back; a document
// without "mode" (every older one) is global.
TEST(DocumentFile, EndFreeModeIsStoredAndOlderDocumentsAreGlobal) {
  ComputationInput in = Trnas();
  in.scoring.mode = AlignmentMode::kEndFree;
  const std::string text = DocumentToJson(in);
  EXPECT_NE(text.find("  },\n  \"mode\": \"end-free\",\n  \"match\": 1.0,"), std::string::npos) << text;
  EXPECT_EQ(DocumentFromJson(text), in);
  EXPECT_EQ(DocumentFromJson(DocumentToJson(Trnas())).scoring.mode, AlignmentMode::kGlobal);
  // The computation aligns end-free: its ends are free, and it scores at
  // least the global optimum.
  Computation c(in), global(Trnas());
  const PointResult point = c.AlignAt(1.0f, 2.0f);
  EXPECT_EQ(point.score, c.Input().scoring.ScoreAt(point.record, 1.0f, 2.0f));
  EXPECT_GT(point.record.ends.Total(), 0);
  EXPECT_GT(point.score, global.AlignAt(1.0f, 2.0f).score);
}

TEST(DocumentFile, RoundTripKeepsTheInputAndRefusesOthers) {
  ComputationInput in = Trnas();
  in.scoring.x.to = 0.7f;  // no short binary form
  EXPECT_EQ(DocumentFromJson(DocumentToJson(in)), in);
  EXPECT_THROW(DocumentFromJson("{\"format\": \"something else\"}"), InputError);
  EXPECT_THROW(DocumentFromJson("not json"), InputError);
  // A version past 32 bits is not version 1 wrapped.
  std::string text = DocumentToJson(in);
  text.replace(text.find("\"version\": 1"), 12, "\"version\": 4294967297");
  EXPECT_THROW(DocumentFromJson(text), InputError);
}

TEST(DocumentFile, KeepsTheStructuresNames) {
  ComputationInput in = Trnas();
  EXPECT_EQ(DocumentToJson(in).find("\"name\""), std::string::npos);  // none without names
  in.first.name = "yeast tRNA";
  const std::string text = DocumentToJson(in);
  EXPECT_NE(text.find("\"stems\": \"" + in.first.StemText() + "\",\n    \"name\": \"yeast tRNA\"\n  },"),
            std::string::npos)
      << text;
  const ComputationInput read = DocumentFromJson(text);
  EXPECT_EQ(read.first.name, "yeast tRNA");
  EXPECT_EQ(read.second.name, "");
  std::string wrong = text;
  wrong.replace(wrong.find("\"yeast tRNA\""), 12, "7");
  EXPECT_THROW(DocumentFromJson(wrong), InputError);
}

}  // namespace
}  // namespace zenphal
