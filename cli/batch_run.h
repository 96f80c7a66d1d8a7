#pragma once
// The run of zenphal-cli batch once its pairs are known: which are done
// already, the decompositions of the others on --jobs threads, each pair's
// files, progress, and the summary table.
#include <string>
#include <vector>

#include <optional>

#include "computation/input.h"
#include "formats/pairwise_reference.h"
#include "formats/structure_source.h"
#include "output/reports.h"

namespace zenphal::cli {

struct BatchPair {
  std::string name;   // the stem of the pair's files in the output folder
  size_t first = 0;   // into BatchPlan::sources
  size_t second = 0;
  // The alignment to compare the pair's optimal alignments with: --reference,
  // or the one of the Stockholm alignment both come from; none otherwise.
  std::optional<PairwiseReference> reference;
};

struct BatchPlan {
  std::vector<StructureSource> sources;  // every structure once
  std::vector<BatchPair> pairs;          // the shard's pairs, in list order
  std::vector<std::string> allPairs;     // every pair's name, other shards' too
  ScoringModel scoring;                  // scores and ranges
  float x = 0.0f, y = 0.0f;              // the robustness figure's point
  std::string out;                       // the output folder
  std::string summary;                   // the summary table's path
  bool summaryInFolder = true;           // named by batch itself, not by --summary
  std::vector<std::string> inputs;       // the files read: pair list, structures, reference
  int shard = 1, shards = 1;             // --shard I/N
  std::string shardText;                 // "shard 2/4 of 180 pairs", or empty
  int jobs = 1;
  bool reports = false;
  bool html = false;  // each pair's web page, NAME.html, and the summary's page beside the table
  int quiet = 0;  // 1: no progress or notes; 2: no warnings either
  LineEnds lineEnds = LineEnds::kCrLf;  // of the reports
};

// The files of a pair: NAME.json (the decompose --json document),
// NAME.txt with --reports, and NAME.summary.json, written last: a pair is
// done when all of them are there and the summary's input is this plan's.
std::string PairJsonPath(const BatchPlan& plan, const BatchPair& pair);
std::string PairReportPath(const BatchPlan& plan, const BatchPair& pair);
std::string PairSummaryPath(const BatchPlan& plan, const BatchPair& pair);
// With --html: NAME.html, the pair's page (decompose --html), and the summary
// table's page: its path with the extension ".html" for ".tsv" (or added).
std::string PairPagePath(const BatchPlan& plan, const BatchPair& pair);
std::string SummaryPagePath(const BatchPlan& plan);
// The names of those files in the folder, NAME.txt and NAME.html included.
std::vector<std::string> PairFileNames(const std::string& name);

// Before the folder is created or locked: throws InputError when an output
// (the summary table, a pair's file) is one of the inputs or two outputs
// are one file (CheckOutputsApart; the summary table is compared with the
// files of every pair, other shards' too), or when the summary table would
// be one of batch's own files in the folder (its locks, the writer's
// temporaries); throws WriteError when a name batch derives in the folder is
// a symbolic link or not a regular file.
void CheckBatchOutputs(const BatchPlan& plan);

// Prints "pair rna1 rna2 state" lines (state "done" or "to do") to stdout.
// Throws as RunBatchPlan does for results of other input.
int ListBatchPlan(const BatchPlan& plan);

// Locks the folder, computes every pair that is not done, writes the
// summary table, and returns the exit status (see RunBatch). A pair is done
// when its record reads back whole, holds this input, and the digests of
// its files match; a damaged pair is computed anew, with a warning naming the
// file. A report written with the other line ends is rewritten with those
// asked for (its record's digest with it), or computed anew when its text
// cannot be converted exactly. Throws InputError when another batch holds the folder with other
// settings or the same shard, or when the folder holds a pair's results for
// other input, and WriteError when an output cannot be written (after the
// pairs under way have finished).
int RunBatchPlan(const BatchPlan& plan);

}  // namespace zenphal::cli
