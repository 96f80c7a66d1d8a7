#pragma once
// The subcommands of zenphal-cli, their options, and what they share. Each
// command parses, calls the computation layer and prints: nothing here
// computes.
#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "agreement/agreement.h"
#include "cli/batch_command.h"
#include "cli/score_options.h"
#include "computation/input.h"
#include "output/alignment_formats.h"
#include "output/reports.h"

namespace zenphal::cli {

// The structure operands and score options that align and decompose share.
struct InputOptions {
  std::string rna1, rna2;
  std::string format = "auto";
  ScoreOptions scores;
  std::string reference;  // --reference FILE.sto[#FAMILY], or empty
  int quiet = 0;          // -q: no notes on stderr; -qq: no warnings either
  LineEnds lineEnds = LineEnds::kCrLf;  // of the text outputs
  bool normaliseBases = false;  // --normalise-bases: upper case, T as U
};

struct AlignOptions {
  InputOptions input;
  std::string at;
  bool json = false;
  bool showStructures = false;  // the rows beside their structures after the report
  std::string alignmentFile;    // --alignment: the alignment in a standard format
  std::string alignmentFormat;  // --alignment-format; empty: from the file's extension
  bool progress = false;  // the elapsed time on stderr even when it is no terminal
};

struct DecomposeOptions {
  InputOptions input;
  std::string reportFile, jsonFile;
  std::string svgFile, pngFile;  // pictures of the decomposition
  std::string robustnessFile;    // the column-robustness picture, SVG or PNG by its suffix
  bool labels = false;           // with the publication labels
  bool colourRegions = false;    // the pictures' regions in Okabe-Ito colours
  bool axisValues = false;       // the pictures' axis values
  bool colourByAgreement = false;  // the pictures' regions on the agreement scale
  bool noInstructions = false;   // the pictures without the view's "Attention:" note
  double scale = 0.0;            // --scale; 0: not given (1:1)
  double fontSize = 0.0;         // --font-size in points; 0: not given (the picture font's own)
  std::string alignmentsFile;    // --alignments: every region's alignment in a standard format
  std::string alignmentFormat;   // --alignment-format; empty: from the file's extension
  std::string htmlFile;          // --html: the decomposition as one self-contained web page
};

int RunExamples();
int RunAlign(const AlignOptions& options);
int RunDecompose(const DecomposeOptions& options);

// The line decompose writes on stderr about the agreement with the
// reference: whose alignment, the best agreement and its polygon, and the
// share of the rectangle within 90% of it.
std::string AgreementNote(const DecompositionAgreement& agreement);

// The checked input of a computation from the operands and score options:
// reads the scores (ReadScoreOptions, with ranges unless pointOnly), loads both structures (their notes go to stderr), takes
// their reference alignment (--reference, else the one of their own
// Stockholm alignment, if they share one) and adds the files read to
// inputFiles when given. Throws FieldError, InputError or FileReadError.
ComputationInput ReadInput(const InputOptions& options, std::vector<std::string>* inputFiles = nullptr,
                           bool pointOnly = false);

// An output file, and how messages name it: "--json", "pair 'a~b'".
struct NamedOutput {
  std::string what;
  std::string path;
};

// Two outputs in one file would leave only the last, and an output over an
// input would destroy it: the outputs are compared with the inputs and with
// each other by identity (FileIdentity), not by spelling. Throws InputError
// naming the first such output. Takes O(n log n) for n paths.
void CheckOutputsApart(const std::vector<NamedOutput>& outputs, const std::vector<std::string>& inputs);
// Ends the warning of BaseSpellingWarning on stderr.
inline constexpr const char* kNormaliseHint = "; --normalise-bases compares them in upper case, with T as U";

// "A,B" into two texts; throws FieldError(first) when it is not two texts
// separated by one comma.
std::pair<std::string, std::string> SplitPair(InputField first, const std::string& text);

// The option a field comes from: "--match", "--mismatch", "--at", ...
std::string OptionOf(InputField field);

// -q/--quiet, counted: once for no notes (and whatever else `what` says),
// twice for no warnings either.
void AddQuietOption(CLI::App* command, int& quiet, const std::string& what);
// --line-ends lf|crlf for the command's text outputs.
void AddLineEndsOption(CLI::App* command, LineEnds& ends);

// The alignment format of an output file: the one formatName names when
// given, else the one the file's extension names. Throws InputError naming
// the option (and the known formats and extensions) when neither names one.
AlignmentFormat AlignmentFormatOfOutput(const std::string& option, const std::string& path,
                                        const std::string& formatName);

// Writes text to stdout exactly; throws WriteError naming standard output.
void WriteStdout(const std::string& text);

class Commands {
 public:
  void Register(CLI::App& app);
  int Run();  // after a successful parse

 private:
  CLI::App* examples_ = nullptr;
  CLI::App* align_ = nullptr;
  CLI::App* decompose_ = nullptr;
  AlignOptions alignOptions_;
  DecomposeOptions decomposeOptions_;
  BatchCommand batch_;
};

}  // namespace zenphal::cli
