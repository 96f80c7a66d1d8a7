/*
 * Builds the command line of the examples, align and decompose subcommands with CLI11 and binds
 * each option to a field of the AlignOptions or DecomposeOptions held in Commands. Run then hands
 * control to the run function of whichever subcommand parsed. After parsing, ReadScoreOptions
 * turns the score texts into a ScoringModel, and each score's role on the --plane decides whether
 * it takes a range, a fixed value with a default, or a value that must be given. ReadInput loads
 * both structures, prints their notes once, attaches a reference alignment and collects the paths
 * it read. CheckOutputsApart compares those paths with every output by file identity. Register
 * must run before parsing, and Run only after a successful parse.
 */
#include "cli/commands.h"

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>

#include "computation/score_roles.h"
#include "engine/errors.h"
#include "formats/format_registry.h"
#include "formats/pairwise_reference.h"
#include "formats/read_structure.h"
#include "formats/structure_source.h"
#include "output/file_writer.h"
#include "output/picture_options.h"

namespace zenphal::cli {

namespace {

// The operand help shared by RNA1 and RNA2; the format list comes from StructureFormatTitles, so
// it follows the format registry.
std::string RnaHelp() {
  return "example:N (1 to 6), - (standard input, for one of the two) or a structure file: " + StructureFormatTitles() +
         "; FILE#K picks the K-th structure of a file holding several, FILE#NAME or FILE#FAMILY#NAME a sequence "
         "of a Stockholm file";
}

// An output option given an empty name ("--json ''", an unset shell
// variable) would otherwise read as not given at all.
const CLI::Validator kOutputFile(
    [](std::string& name) { return name.empty() ? std::string("an empty file name; give the file to write") : std::string(); },
    "FILE");

// The same for --reference, which names a file to read.
const CLI::Validator kReferenceFile(
    [](std::string& name) { return name.empty() ? std::string("an empty file name; give the Stockholm file") : std::string(); },
    "FILE.sto[#FAMILY]");

// Both operands are required. Only match and indel are added here, because align and decompose add
// mismatch and gap themselves with help texts of their own (a single value against a FROM,TO
// range).
void AddInputOptions(CLI::App* command, InputOptions& o) {
  command->add_option("RNA1", o.rna1, "First structure: " + RnaHelp())->required();
  command->add_option("RNA2", o.rna2, "Second structure: " + RnaHelp())->required();
  AddScoreOption(command, o.scores, ScoreKind::kMatch, "Match score");
  AddScoreOption(command, o.scores, ScoreKind::kIndel, "Indel score");
  command->add_flag("--normalise-bases", o.normaliseBases,
                    "Compare bases in upper case with T as U (bases are otherwise compared exactly as written)");
}

// Only names in StructureFormatNames pass the check, and capture_default_str shows the field's
// preset value in the help.
void AddFormatOption(CLI::App* command, std::string& format) {
  command->add_option("--format", format, StructureFormatOptionHelp())
      ->check(CLI::IsMember(StructureFormatNames()))
      ->capture_default_str();
}

// "match, mismatch, indel, gap".
std::string ScoreNames() {
  std::string names;
  // Every name after the first gets ", " before it, so the list has no leading separator.
  for (const ScoreKind kind : kScoreKinds) names += std::string(names.empty() ? "" : ", ") + ScoreKindName(kind);
  return names;
}

// Splits at the first comma; with no comma both x and y stay empty and it throws. The text after
// the comma goes whole to ScoreKindNamed. Equal kinds such as "gap,gap" are rejected, since one
// score cannot span both axes. For example, "indel,gap" gives Plane{kIndel, kGap}.
Plane ReadPlane(const std::string& text) {
  const size_t comma = text.find(',');
  const std::optional<ScoreKind> x = comma == std::string::npos ? std::nullopt : ScoreKindNamed(text.substr(0, comma));
  const std::optional<ScoreKind> y = comma == std::string::npos ? std::nullopt : ScoreKindNamed(text.substr(comma + 1));
  if (!x || !y || *x == *y) {
    throw InputError("--plane: '" + text + "' is not two different scores X,Y of " + ScoreNames() +
                     ", such as indel,gap");
  }
  return Plane{*x, *y};
}

}  // namespace

// Maps a kind to the text field its option writes; the return after the switch is reached only for
// a value outside the four enumerators.
std::string& ScoreOptions::Text(ScoreKind kind) {
  switch (kind) {
    case ScoreKind::kMatch: return match;
    case ScoreKind::kMismatch: return mismatch;
    case ScoreKind::kIndel: return indel;
    case ScoreKind::kGap: return gap;
  }
  return match;
}

// Reuses the non-const overload; that overload only picks a field and changes nothing.
const std::string& ScoreOptions::Text(ScoreKind kind) const { return const_cast<ScoreOptions*>(this)->Text(kind); }

// Reads the option's count rather than the text, because the text holds a preset default even when
// the user gave nothing. A kind whose option this command never added has a null slot and counts
// as not given.
bool ScoreOptions::Given(ScoreKind kind) const {
  const CLI::Option* option = options[static_cast<size_t>(kind)];
  return option != nullptr && option->count() > 0;
}

// Stores the option in the slot indexed by its kind, so that Given can later ask CLI11 whether the
// user supplied it.
void AddScoreOption(CLI::App* command, ScoreOptions& scores, ScoreKind kind, const std::string& help) {
  scores.options[static_cast<size_t>(kind)] =
      command->add_option(OptionOf(kind), scores.Text(kind), help)->capture_default_str();
}

// The text is checked only later, by ReadPlane inside ReadScoreOptions, so a malformed plane is
// reported as an InputError and not as a parse error.
void AddPlaneOption(CLI::App* command, ScoreOptions& scores) {
  command->add_option("--plane", scores.plane,
                      "The two scores X,Y that span the plane, x to the right and y upwards: two of " + ScoreNames() +
                          ". A score on the plane takes a range FROM,TO (default 0,2), one off it a single value "
                          "(match 1.0 and indel 0.5 by default; mismatch and gap must be given)")
      ->capture_default_str();
}

// Only "global" or "free" pass; ReadScoreOptions treats any value but "free" as global, including
// the field's preset.
void AddEndsOption(CLI::App* command, ScoreOptions& scores) {
  command->add_option("--ends", scores.ends,
                      "global (the default): gap columns at the ends cost as any other; free: the gap columns "
                      "before the first and after the last column that holds a base of each structure cost "
                      "nothing (end-free alignment: a fragment against a whole molecule)")
      ->check(CLI::IsMember({"global", "free"}))
      ->option_text("free|global");
}

// For each kind, RoleOf decides from the plane whether the score is a range or a single value.
// Range scores are read as FROM,TO only when ranges is true (decompose). Otherwise (align, whose
// point comes from --at) they must not be given at all. Single-value scores are read into fixed,
// or keep their default unless their role demands a value. CheckRanges then sees the finished
// model.
ScoringModel ReadScoreOptions(const ScoreOptions& scores, bool ranges) {
  ScoringModel model;
  model.mode = scores.ends == "free" ? AlignmentMode::kEndFree : AlignmentMode::kGlobal;
  model.plane = ReadPlane(scores.plane);
  // Zeroed first so that the slots of the plane's two scores, which the loop never writes, hold 0.
  model.fixed = PointScores{0.0f, 0.0f, 0.0f, 0.0f};
  const std::string planeText = "--plane " + std::string(ScoreKindName(model.plane.x)) + "," +
                                ScoreKindName(model.plane.y);
  for (const ScoreKind kind : kScoreKinds) {
    const std::string& text = scores.Text(kind);
    const bool given = scores.Given(kind);
    const ScoreRole role = RoleOf(model.plane, kind);
    if (role == ScoreRole::kRange) {
      // Without ranges the two plane scores are coordinates of the point, so giving one of them as
      // an option would be contradictory and is rejected.
      if (!ranges) {
        if (given) {
          throw InputError(OptionOf(kind) + ": the " + ScoreKindName(kind) + " score spans the plane (" + planeText +
                           "); its value is a coordinate of --at");
        }
        continue;
      }
      ScoreRange& range = model.RangeOf(kind);
      // A range score that was not given keeps the range RangeOf already holds.
      if (!given) continue;  // the default range
      // "--gap 0,2" splits into "0" and "2". The upper end is read with RangeField(kind, true), so
      // an error names that end.
      const auto [from, to] = SplitPair(RangeField(kind), text);
      range.from = ReadScore(RangeField(kind), from);
      range.to = ReadScore(RangeField(kind, true), to);
      continue;
    }
    // With --plane indel,gap, match and mismatch are off the plane. Per the --plane help, mismatch
    // has no default, so leaving it out throws here.
    if (!given && role == ScoreRole::kRequiredValue) {
      throw InputError(OptionOf(kind) + ": the " + ScoreKindName(kind) + " score is off the plane (" + planeText +
                       ") and has no default; give its value, such as " + OptionOf(kind) + " 1");
    }
    // A comma means a range was given for a single-value score. It is rejected before ReadScore so
    // the message explains the role instead of reporting a bad number.
    if (text.find(',') != std::string::npos) {
      throw FieldError(ValueField(kind), text,
                       "is a range, but the " + std::string(ScoreKindName(kind)) + " score is off the plane (" +
                           planeText + "); give one value");
    }
    model.fixed.Of(kind) = ReadScore(ValueField(kind), text);
  }
  CheckRanges(model);
  return model;
}

// add_flag on an int counts repetitions: -q gives 1 and -qq gives 2, which is what callers compare
// against.
void AddQuietOption(CLI::App* command, int& quiet, const std::string& what) {
  command->add_flag("--quiet,-q", quiet, what + "; -qq: no warnings either (errors are always told)");
}

// CheckedTransformer turns "crlf" or "lf" into the enum and rejects any other text.
void AddLineEndsOption(CLI::App* command, LineEnds& ends) {
  command->add_option("--line-ends", ends,
                      "End the lines of the text output with crlf (CR LF, the report's own, the default) or lf")
      ->transform(CLI::CheckedTransformer(std::map<std::string, LineEnds>{{"crlf", LineEnds::kCrLf},
                                                                          {"lf", LineEnds::kLf}}))
      ->option_text("lf|crlf");
}

namespace {

// needs(file) makes CLI11 reject --alignment-format without the output option it describes, and
// the help names that option through get_name.
void AddAlignmentFormatOption(CLI::App* command, std::string& format, CLI::Option* file) {
  command->add_option("--alignment-format", format,
                      "The format of " + file->get_name() + " whatever its extension: stockholm, fasta or clustal")
      ->check(CLI::IsMember({"stockholm", "fasta", "clustal"}))
      ->option_text("FORMAT")
      ->needs(file);
}

}  // namespace

// A non-empty formatName wins over the extension, even when the extension names a different
// format. An empty formatName means the option was not given.
AlignmentFormat AlignmentFormatOfOutput(const std::string& option, const std::string& path,
                                        const std::string& formatName) {
  if (!formatName.empty()) {
    if (const auto format = AlignmentFormatFromName(formatName)) return *format;
    throw InputError("--alignment-format: '" + formatName + "' is not one of stockholm, fasta, clustal");
  }
  if (const auto format = AlignmentFormatOfPath(path)) return *format;
  throw InputError(option + " " + path + ": the file name ends in no alignment format's extension; use one of " +
                   AlignmentFormatList() + ", or name the format with --alignment-format");
}

// Each subcommand's App pointer is kept so Run can ask which one parsed. The options bind to
// references into alignOptions_ and decomposeOptions_, so this object must stay where it is from
// Register until Run.
void Commands::Register(CLI::App& app) {
  examples_ = app.add_subcommand("examples", "List the built-in example structures (number, name, length, stems)");

  align_ = app.add_subcommand("align", "Print the optimal alignment at one point (mismatch score, gap score)");
  AddInputOptions(align_, alignOptions_.input);
  align_->add_option("--at", alignOptions_.at, "The point X,Y: mismatch score X, gap score Y")->required();
  AddScoreOption(align_, alignOptions_.input.scores, ScoreKind::kMismatch,
                 "Mismatch score, when it is off the --plane");
  AddScoreOption(align_, alignOptions_.input.scores, ScoreKind::kGap, "Gap score, when it is off the --plane");
  AddPlaneOption(align_, alignOptions_.input.scores);
  AddEndsOption(align_, alignOptions_.input.scores);
  // The flag is kept so --show-structures can exclude it: the JSON object and the structure blocks
  // cannot share stdout.
  CLI::Option* json = align_->add_flag("--json", alignOptions_.json, "Print one JSON object instead of the report");
  align_->add_flag("--show-structures", alignOptions_.showStructures,
                   "After the report, print the score at the point and the two rows beside their structures in "
                   "dot-bracket, in blocks of 60 columns, each line led by its structure's name")
      ->excludes(json);
  // The option is kept so AddAlignmentFormatOption can make --alignment-format need it.
  CLI::Option* alignment = align_->add_option("--alignment", alignOptions_.alignmentFile,
                     "Also write the alignment to FILE in a standard alignment format, named by its extension: "
                     ".sto or .stk (Stockholm, with each structure and the pairs both rows share), .fa, .fasta, "
                     ".afa or .fas (aligned FASTA), .aln or .clustal (Clustal)")
      ->check(kOutputFile);
  AddAlignmentFormatOption(align_, alignOptions_.alignmentFormat, alignment);
  align_->add_flag("--progress", alignOptions_.progress,
                   "Show the time spent so far on stderr while aligning (shown anyway when stderr is a terminal)");
  AddFormatOption(align_, alignOptions_.input.format);
  AddLineEndsOption(align_, alignOptions_.input.lineEnds);
  AddQuietOption(align_, alignOptions_.input.quiet, "No notes on stderr");

  decompose_ = app.add_subcommand("decompose",
                                  "Divide the score rectangle into polygons of optimality and print every optimal "
                                  "alignment");
  DecomposeOptions& d = decomposeOptions_;
  AddInputOptions(decompose_, d.input);
  AddScoreOption(decompose_, d.input.scores, ScoreKind::kMismatch, "Mismatch score range FROM,TO");
  AddScoreOption(decompose_, d.input.scores, ScoreKind::kGap, "Gap score range FROM,TO");
  AddPlaneOption(decompose_, d.input.scores);
  AddEndsOption(decompose_, d.input.scores);
  decompose_->add_option("--report", d.reportFile, "Write the report to FILE instead of stdout")->check(kOutputFile);
  decompose_->add_option("--json", d.jsonFile, "Also write the decomposition as JSON to FILE")->check(kOutputFile);
  decompose_->add_option("--svg", d.svgFile, "Also write the decomposition picture, as the desktop view shows it, "
                                            "as SVG to FILE")->check(kOutputFile);
  decompose_->add_option("--png", d.pngFile, "Also write the decomposition picture as PNG to FILE")->check(kOutputFile);
  decompose_->add_option("--robustness", d.robustnessFile,
                         "Also write the column-robustness picture to FILE (.svg or .png): each base coloured by the "
                         "share of the rectangle where it keeps its most frequent partner")
      ->check(kOutputFile);
  CLI::Option* alignments = decompose_->add_option("--alignments", d.alignmentsFile,
                         "Also write every region's alignment to FILE in a standard alignment format, one block per "
                         "region titled region-K (K its number in the report), the format named by the extension as "
                         "for align --alignment")
      ->check(kOutputFile);
  AddAlignmentFormatOption(decompose_, d.alignmentFormat, alignments);
  decompose_->add_option("--html", d.htmlFile,
                         "Also write the decomposition as one self-contained web page to FILE: the regions to point "
                         "at and click, every region's alignment beside the structures, the column robustness and "
                         "the inputs; it opens offline in any current browser")
      ->check(kOutputFile);
  decompose_->add_flag("--label", d.labels,
                       "Number the polygons in the picture (as in the report) and write the range values at the "
                       "rectangle's corners");
  decompose_->add_flag("--colour-regions", d.colourRegions,
                       "Fill the picture's regions with colours that tell neighbours apart (colour-blind safe)");
  decompose_->add_flag("--axis-values", d.axisValues,
                       "Write the score ranges and round tick values along both axes of the picture");
  decompose_->add_flag("--colour-by-agreement", d.colourByAgreement,
                       "Fill the picture's regions by their agreement with the reference alignment (a sequential, "
                       "colour-blind safe scale with its legend); needs a reference");
  decompose_->add_flag("--no-instructions", d.noInstructions,
                       "Leave the desktop view's \"Attention:\" note with its click instructions out of the picture, "
                       "which then ends right of the plot");
  // CLI::Range limits S to the bounds kMinPictureScale and kMaxPictureScale. The field's 0 means
  // not given, and RunDecompose reads it that way.
  decompose_->add_option("--scale", d.scale,
                         "Draw the picture S times its own size (default 1, the view's size; other scales draw smooth "
                         "lines); an SVG keeps its drawing and states the scaled size")
      ->type_name("S")
      ->check(CLI::Range(kMinPictureScale, kMaxPictureScale));
  decompose_->add_option("--font-size", d.fontSize,
                         "Write the picture's texts at PT points (default: the desktop's font size)")
      ->type_name("PT")
      ->check(CLI::Range(kMinPictureFontSize, kMaxPictureFontSize));
  decompose_->add_option("--reference", d.input.reference,
                         "Compare every optimal alignment with the two structures' alignment in this Stockholm file "
                         "(FILE.sto, or FILE.sto#FAMILY): its members are found by name, else by their bases. "
                         "Without it, two members of one Stockholm alignment are compared with their alignment there")
      ->check(kReferenceFile);
  AddQuietOption(decompose_, d.input.quiet, "No progress line, notes or line on the agreement on stderr");
  AddFormatOption(decompose_, d.input.format);
  AddLineEndsOption(decompose_, d.input.lineEnds);
  // The batch subcommand registers itself on the same app.
  batch_.Register(app);
}

// At most one of these branches applies per parse. Reaching the throw means parsing succeeded
// without any of the four subcommands.
int Commands::Run() {
  if (examples_->parsed()) return RunExamples();
  if (align_->parsed()) return RunAlign(alignOptions_);
  if (decompose_->parsed()) return RunDecompose(decomposeOptions_);
  if (batch_.Parsed()) return batch_.Run();
  throw std::logic_error("no subcommand parsed");
}

// The name must be one StructureFormatFromName knows; the --format check, and the field's preset,
// ensure this for parsed options.
ComputationInput ReadInput(const InputOptions& o, std::vector<std::string>* inputFiles, bool pointOnly) {
  ComputationInput input;
  // The scores first: a mistyped option is reported before any file is read.
  input.scoring = ReadScoreOptions(o.scores, !pointOnly);
  const StructureFormat format = *StructureFormatFromName(o.format);
  // Standard input can be read only once, so two '-' operands are refused before either is loaded.
  if (IsStandardInputOperand(o.rna1) && IsStandardInputOperand(o.rna2)) {
    throw InputError("RNA1 and RNA2 both read standard input ('-'); one of them at most can");
  }
  const StructureSource first = LoadStructureSource(o.rna1, format, true);
  const StructureSource second = LoadStructureSource(o.rna2, format, true);
  // A note once, even when both operands name the same member.
  std::vector<std::string> printed;
  // Notes are printed in order and a repeated note is skipped. Quiet only breaks out of the note
  // loop, so the paths are still collected.
  for (const StructureSource* source : {&first, &second}) {
    for (const std::string& note : source->notes) {
      if (o.quiet >= 1) break;
      if (std::find(printed.begin(), printed.end(), note) != printed.end()) continue;
      printed.push_back(note);
      std::cerr << "zenphal-cli: " << note << "\n";
    }
    // A source with an empty path adds nothing to inputFiles.
    if (inputFiles != nullptr && !source->path.empty()) inputFiles->push_back(source->path);
  }
  SetStructures(input, first, second);
  if (!o.reference.empty()) {
    try {
      // The error is rethrown with the option's name in front, so the message says which operand
      // failed.
      input.reference = FindPairwiseReference(ReadReferenceFile(o.reference), first, second);
    } catch (const InputError& e) {
      throw InputError("--reference " + std::string(e.what()));
    }
    // The #FAMILY suffix is stripped so that CheckOutputsApart compares the file itself.
    if (inputFiles != nullptr) inputFiles->push_back(SplitStructureOperand(o.reference).path);
  }
  // Either the bases are normalised or their spelling may be warned about; only -qq silences the
  // warning.
  if (o.normaliseBases) {
    NormaliseBases(input);
  } else if (const auto warning = BaseSpellingWarning(input); warning && o.quiet < 2) {
    std::cerr << "zenphal-cli: warning: " << *warning << kNormaliseHint << "\n";
  }
  return input;
}

// Requires exactly one comma: "0,2" gives ("0","2"), while "0,1,2" and "02" throw. Empty halves
// such as ",2" pass here and are left to the number reader.
std::pair<std::string, std::string> SplitPair(InputField first, const std::string& text) {
  const size_t comma = text.find(',');
  if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos) {
    throw FieldError(first, text, "is not two numbers separated by a comma, such as 0,2");
  }
  return {text.substr(0, comma), text.substr(comma + 1)};
}

// The single value and both ends of a range share one option name, and both --at coordinates share
// "--at". The final return is reached only for a value outside the enumerators.
std::string OptionOf(InputField field) {
  switch (field) {
    case InputField::kRna1: return "RNA1";
    case InputField::kRna2: return "RNA2";
    case InputField::kMatch:
    case InputField::kMatchFrom:
    case InputField::kMatchTo: return "--match";
    case InputField::kIndel:
    case InputField::kIndelFrom:
    case InputField::kIndelTo: return "--indel";
    case InputField::kMismatch:
    case InputField::kMismatchFrom:
    case InputField::kMismatchTo: return "--mismatch";
    case InputField::kGap:
    case InputField::kGapFrom:
    case InputField::kGapTo: return "--gap";
    case InputField::kPointMismatch:
    case InputField::kPointGap: return "--at";
  }
  return "input";
}

void WriteStdout(const std::string& text) {
  // Checks both the count written and the flush, so a full disk or a closed pipe surfaces here.
  // errno is read right after the failing call.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    throw WriteError("standard output", "cannot write", std::strerror(errno));
  }
}

// Paths FileIdentity gives no identity for are skipped on both sides. Outputs are checked in
// order, and the first clash, with an input or with an earlier output, throws. For example, if
// --json a.json and --svg ./a.json share an identity, the error reads "--json and --svg name the
// same file, a.json".
void CheckOutputsApart(const std::vector<NamedOutput>& outputs, const std::vector<std::string>& inputs) {
  std::set<std::string> inputIdentities;
  for (const std::string& input : inputs) {
    if (const auto identity = FileIdentity(input)) inputIdentities.insert(*identity);
  }
  std::map<std::string, size_t> seen;  // identity -> the first output with it
  for (size_t i = 0; i < outputs.size(); ++i) {
    const NamedOutput& output = outputs[i];
    // An empty path is an output that was not requested.
    if (output.path.empty()) continue;
    const std::optional<std::string> identity = FileIdentity(output.path);
    if (!identity) continue;
    if (inputIdentities.count(*identity) > 0) {
      throw InputError(output.what + " names " + output.path +
                       ", which is an input of this command; writing it would destroy the input");
    }
    // try_emplace keeps the first index; added is false only when an earlier output already had
    // this identity.
    const auto [first, added] = seen.try_emplace(*identity, i);
    if (!added) {
      throw InputError(outputs[first->second].what + " and " + output.what + " name the same file, " +
                       outputs[first->second].path + "; give each output a file of its own");
    }
  }
}

}  // namespace zenphal::cli
