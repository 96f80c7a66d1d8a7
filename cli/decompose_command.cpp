/*
 * Runs the decompose subcommand. It first checks the score options, the picture-only flags, the
 * output formats and paths, and the reference needed for agreement colours, so that every mistake
 * is reported before any work. It then runs a Computation built from ReadInput, with a progress
 * line when stderr is a terminal. All requested files are staged in an OutputSet and committed
 * together, and only afterwards is the report written to stdout (unless --report took it) and the
 * agreement note to stderr. Interrupts are checked after the run and before the commit.
 */
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <iterator>

#include "cli/commands.h"
#include "cli/interrupts.h"
#include "cli/picture_output.h"
#include "computation/computation.h"
#include "computation/outputs.h"
#include "output/file_writer.h"

namespace zenphal::cli {
namespace {

// A progress line on stderr, redrawn in place.
class TerminalProgress : public Progress {
 public:
  // Draws 0% at once, before the first position arrives.
  void Show() override { Draw(0, 0); }
  void SetPosition(int percent, int polygons) override { Draw(percent, polygons); }
  // "\r" returns to the start of the line and "\033[K" clears it, so the prompt after the run
  // starts on a clean line.
  void End() override { std::fputs("\r\033[K", stderr); }

 private:
  static void Draw(int percent, int polygons) {
    // Each draw clears and rewrites the same line; the flush makes every redraw appear at once.
    std::fprintf(stderr, "\r\033[Kdecomposing: %3d%%, %d polygons found", percent, polygons);
    std::fflush(stderr);
  }
};

}  // namespace

// The file part is left out when the reference has no file. bestAgreement is empty when the
// agreement is undefined, and the note then explains why.
std::string AgreementNote(const DecompositionAgreement& a) {
  const PairwiseReference& r = a.reference;
  std::string note = "zenphal-cli: agreement with the alignment of " + r.member1 + " and " + r.member2 + " in " +
                     r.family + (r.file.empty() ? "" : " (" + r.file + ")") + ": ";
  const AgreementSummary& s = a.summary;
  if (!s.bestAgreement) return note + "not defined (neither the reference nor any optimal alignment aligns a base "
                                      "with a base)";
  // The buffer is 160 bytes; snprintf truncates rather than writing past it.
  char text[160];
  // s.best is zero-based, and the +1 gives the polygon's 1-based number.
  std::snprintf(text, sizeof text, "best %.4f (polygon %d)", *s.bestAgreement, s.best + 1);
  note += text;
  if (s.nearBestShare) {
    // The share is a fraction: 0.375 prints as 37.5%.
    std::snprintf(text, sizeof text, "; the optimal alignment reaches 90%% of it on %.1f%% of the rectangle",
                  100.0 * *s.nearBestShare);
    note += text;
  }
  return note;
}

int RunDecompose(const DecomposeOptions& o) {
  // The result is discarded. The call only validates, so score errors come before picture errors;
  // ReadInput reads the scores again.
  ReadScoreOptions(o.input.scores, true);  // before anything else, as the options come
  // Each of these picture-only options needs --svg or --png. For example, --label alone throws
  // "--label: the labels go on a picture; give --svg FILE or --png FILE as well".
  for (const auto& [given, option] : {std::pair{o.labels, "--label: the labels go"},
                                      std::pair{o.colourRegions, "--colour-regions: the colours go"},
                                      std::pair{o.axisValues, "--axis-values: the values go"},
                                      std::pair{o.colourByAgreement, "--colour-by-agreement: the colours go"},
                                      std::pair{o.noInstructions, "--no-instructions: the instructions are left out"},
                                      std::pair{o.scale != 0.0, "--scale: the scale applies"},
                                      std::pair{o.fontSize != 0.0, "--font-size: the font size applies"}}) {
    if (given && o.svgFile.empty() && o.pngFile.empty()) {
      throw InputError(std::string(option) + " on a picture; give --svg FILE or --png FILE as well");
    }
  }
  if (!o.svgFile.empty() || !o.pngFile.empty()) {
    // The argument names only the picture options actually given, for the message
    // CheckPicturesAvailable may raise.
    CheckPicturesAvailable(o.pngFile.empty() ? "--svg" : o.svgFile.empty() ? "--png" : "--svg and --png");
  }
  if (!o.robustnessFile.empty()) {
    CheckPicturesAvailable("--robustness");
    CheckRobustnessPath(o.robustnessFile);
  }
  std::optional<AlignmentFormat> alignmentFormat;
  if (!o.alignmentsFile.empty()) {
    // Resolved before any structure is read, so a bad extension or format name fails first.
    alignmentFormat = AlignmentFormatOfOutput("--alignments", o.alignmentsFile, o.alignmentFormat);
  }
  std::vector<std::string> inputs;
  Computation computation(ReadInput(o.input, &inputs));
  // Checked right after loading, because only ReadInput can tell whether the pair has a reference.
  if (o.colourByAgreement && !computation.Input().reference) {
    throw InputError("--colour-by-agreement: " + o.input.rna1 + " and " + o.input.rna2 +
                     " have no reference alignment (they are not members of one Stockholm alignment); name a "
                     "Stockholm file that holds both with --reference FILE.sto");
  }
  CheckOutputsApart({{"--report", o.reportFile},
                     {"--json", o.jsonFile},
                     {"--svg", o.svgFile},
                     {"--png", o.pngFile},
                     {"--robustness", o.robustnessFile},
                     {"--alignments", o.alignmentsFile},
                     {"--html", o.htmlFile}},
                    inputs);
  // Set before Run so that an interrupt can cancel the computation itself.
  computation.SetCancelFlag(InterruptFlag());
  // Every output file before the work, so that a path that cannot be
  // written is reported at once.
  for (const std::string* file :
       {&o.jsonFile, &o.svgFile, &o.pngFile, &o.robustnessFile, &o.reportFile, &o.alignmentsFile, &o.htmlFile}) {
    if (!file->empty()) CheckCanWrite(*file);
  }

  Computation::RunOptions run;
  // The progress factory is set only when notes are allowed and stderr is a terminal; otherwise no
  // progress line is drawn.
  if (o.input.quiet < 1 && isatty(STDERR_FILENO)) run.progress = [] { return std::make_unique<TerminalProgress>(); };
  computation.Run(run);
  // The incomplete decomposition is still written out below; only -qq silences the warning.
  if (computation.Decomposition().Incomplete() && o.input.quiet < 2) {
    std::cerr << "zenphal-cli: warning: " << computation.Decomposition().IncompleteReason() << "\n";
  }

  ThrowIfInterrupted();
  const std::string report = WithLineEnds(AllAlignmentsText(computation), o.input.lineEnds);
  const std::optional<DecompositionAgreement>& agreement = computation.Result().agreement;
  PictureOptions picture = PictureOptions::Labels(o.labels);
  picture.colours = o.colourRegions;
  picture.axisValues = o.axisValues;
  picture.plane = computation.Input().scoring.plane;
  picture.noInstructions = o.noInstructions;
  if (o.scale != 0.0) picture.scale = o.scale;
  picture.fontSize = o.fontSize;
  if (o.colourByAgreement) picture.agreement = AgreementValues(*agreement);
  OutputSet outputs;
  // The JSON gets a null agreement pointer when there is no agreement.
  if (!o.jsonFile.empty()) outputs.Stage(o.jsonFile, DecompositionJsonText(computation, agreement ? &*agreement : nullptr));
  StageDecompositionPictures(outputs, computation.Decomposition(), computation.Result().regions, o.svgFile, o.pngFile, picture);
  StageRobustnessPicture(outputs, computation, o.robustnessFile);
  if (!o.reportFile.empty()) outputs.Stage(o.reportFile, report);
  if (alignmentFormat) outputs.Stage(o.alignmentsFile, AllAlignmentsFormatText(computation, *alignmentFormat));
  if (!o.htmlFile.empty()) outputs.Stage(o.htmlFile, DecompositionHtmlText(computation));
  ThrowIfInterrupted();  // nothing has been replaced yet
  outputs.Commit();      // interrupts wait until every file is in place
  // An interrupt during Commit takes effect only after every file is in place; then the report and
  // the note are skipped and the interrupted status is returned.
  if (InterruptFlag()->load()) return InterruptedExitStatus();
  // The report goes to stdout only when --report did not take it.
  if (o.reportFile.empty()) WriteStdout(report);
  if (agreement && o.input.quiet < 1) std::cerr << AgreementNote(*agreement) << "\n";
  return 0;
}

}  // namespace zenphal::cli
