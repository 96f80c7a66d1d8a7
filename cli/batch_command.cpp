/*
 * Turns the batch subcommand's options into a BatchPlan and hands it to the run. RunBatch reads
 * the score rectangle and the robustness point, then gathers pairs either from a pair list
 * (ListedPairs) or from every pair of a Stockholm family's members (AllPairs). Both append to
 * plan.sources, to plan.pairs (whose first and second are indices into plan.sources) and to
 * plan.inputs. RunBatch then keeps only the shard's pairs, attaches reference alignments
 * (FindReferences), normalises bases or warns about their spelling, and fills the output settings.
 * Finally it either lists the plan or checks the outputs, creates the folder and runs the plan.
 */
#include "cli/batch_command.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "cli/batch_run.h"
#include "cli/commands.h"
#include "engine/errors.h"
#include "formats/format_registry.h"
#include "formats/input_file.h"
#include "formats/pair_list.h"
#include "formats/pairwise_reference.h"
#include "formats/read_structure.h"
#include "formats/stockholm.h"
#include "formats/structure_source.h"
#include "output/file_writer.h"

namespace zenphal::cli {
namespace {

// "I/N" with 1 <= I <= N.
std::pair<int, int> ReadShard(const std::string& text) {
  const size_t slash = text.find('/');
  // Yields 0 for empty text, more than six characters or any non-digit, so std::stoi only sees
  // plain digits below a million, and the 0 then fails the range check below.
  const auto number = [](const std::string& s) -> int {
    if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stoi(s);
  };
  // Without a slash both parts stay 0 and the input is refused. For example "2/8" gives {2, 8},
  // "8/2" fails because I > N, and "0/4" fails because I < 1.
  const int i = slash == std::string::npos ? 0 : number(text.substr(0, slash));
  const int n = slash == std::string::npos ? 0 : number(text.substr(slash + 1));
  if (i < 1 || n < 1 || i > n) {
    throw InputError("--shard: '" + text + "' is not I/N with 1 <= I <= N, such as 2/8 (the second of eight shards)");
  }
  return {i, n};
}

// The point of the robustness figure: "X,Y" inside the rectangle, or the
// rectangle's centre.
void ReadPoint(const std::string& at, BatchPlan& plan) {
  const ScoringModel& s = plan.scoring;
  // No --at: the centre, e.g. a mismatch range from -2 to 0 gives x = -1.
  if (at.empty()) {
    plan.x = (s.x.from + s.x.to) / 2.0f;
    plan.y = (s.y.from + s.y.to) / 2.0f;
    return;
  }
  const auto [x, y] = SplitPair(InputField::kPointMismatch, at);
  plan.x = ReadScore(InputField::kPointMismatch, x);
  plan.y = ReadScore(InputField::kPointGap, y);
  // The bounds are inclusive, so a point on the rectangle's edge is accepted.
  if (plan.x < s.x.from || plan.x > s.x.to || plan.y < s.y.from || plan.y > s.y.to) {
    throw FieldError(InputField::kPointMismatch, at,
                     "lies outside the score rectangle (" + OptionOf(s.plane.x) + ", " + OptionOf(s.plane.y) + ")");
  }
}

void PrintNotes(const StructureSource& source) {
  for (const std::string& note : source.notes) std::cerr << "zenphal-cli: " << note << "\n";
}

// Every pair of a Stockholm family's members (or of those --members names),
// in the order of the alignment.
void AllPairs(const BatchOptions& o, StructureFormat format, BatchPlan& plan) {
  // Only auto or stockholm may be named with --all-pairs.
  if (format != StructureFormat::kAuto && format != StructureFormat::kStockholm) {
    throw InputError("--all-pairs takes a Stockholm file; --format " + o.format + " does not apply");
  }
  const SplitOperand split = SplitStructureOperand(o.allPairs);
  const std::string text = ReadInputFile(split.path);
  // With --format auto the file's text must be detected as Stockholm; an explicit --format
  // stockholm skips detection.
  if (format != StructureFormat::kStockholm && DetectStructureFormat(text) != StructureFormat::kStockholm) {
    throw InputError(split.path + ": --all-pairs takes a Stockholm file (an alignment of a family's members, "
                     "beginning with '# STOCKHOLM 1.0')");
  }
  std::vector<StockholmAlignment> alignments;
  size_t family = 0;
  // Both the read and the family choice run inside the try, so their errors come out prefixed with
  // the --all-pairs operand.
  try {
    alignments = ReadStockholm(text);
    if (!split.selector.empty()) {
      family = PickStockholmAlignment(alignments, split.selector);
    } else if (alignments.size() > 1) {
      std::string titles;
      for (size_t a = 0; a < alignments.size() && a < 6; ++a) titles += (a ? ", " : "") + alignments[a].Title();
      throw InputError("holds " + std::to_string(alignments.size()) + " alignments (" + titles +
                       (alignments.size() > 6 ? ", ..." : "") + "); name one: " + split.path + "#FAMILY");
    }
  } catch (const InputError& e) {
    throw InputError(o.allPairs + ": " + e.what());
  }
  plan.inputs.push_back(split.path);
  const StockholmAlignment& alignment = alignments[family];
  std::vector<size_t> members;
  for (const std::string& m : o.members) {
    try {
      members.push_back(PickStockholmMember(alignment, m));
    } catch (const InputError& e) {
      throw InputError("--members: " + std::string(e.what()));
    }
  }
  if (o.members.empty()) {
    for (size_t s = 0; s < alignment.sequences.size(); ++s) members.push_back(s);
  }
  // Sorting and dropping repeats means a member named twice (or by name and by number) counts
  // once, and pairs follow the alignment's order, not the order given.
  std::sort(members.begin(), members.end());
  members.erase(std::unique(members.begin(), members.end()), members.end());
  // At least two distinct members are needed for any pair.
  if (members.size() < 2) {
    throw InputError(o.allPairs + ": " + std::to_string(members.size()) +
                     (members.size() == 1 ? " member makes" : " members make") + " no pair");
  }

  // File names from the members' names, unique by construction.
  std::vector<std::string> names;
  for (size_t m : members) names.push_back(alignment.sequences[m].name);
  const std::vector<std::string> tokens = MemberFileTokens(names, members);
  // Kept whole: the members' pairs are compared with their alignment there.
  const auto shared = std::make_shared<const StockholmAlignment>(alignment);
  for (size_t s : members) {
    const std::string label = split.path + "#" + StockholmSelector(alignments, {family, s});
    StructureRead read;
    try {
      read = StockholmStructure(alignment, s);
    } catch (const InputError& e) {
      throw InputError(label + ": " + e.what());
    }
    StructureSource source = SourceOf(std::move(read), label);
    source.path = split.path;
    source.stockholm = StockholmOrigin{shared, family, s};
    for (const std::string& note : read.notes) source.notes.push_back(label + ": " + note);
    plan.sources.push_back(std::move(source));
  }
  // Every i < j once: n members give n(n-1)/2 pairs, e.g. 4 give 6, named tokens[i]~tokens[j]. i
  // and j index plan.sources because the sources were pushed in members' order into a plan that
  // started empty.
  for (size_t i = 0; i < members.size(); ++i) {
    for (size_t j = i + 1; j < members.size(); ++j) plan.pairs.push_back({tokens[i] + "~" + tokens[j], i, j, {}});
  }
}

// A file name made from an operand: the file's name without its folders,
// and the selector.
std::string OperandToken(const std::string& operand) {
  // "example:" operands go to FileNameToken whole; others lose their folders, so "data/a.sto#RF1"
  // becomes the token of "a.sto#RF1".
  if (operand.starts_with("example:")) return FileNameToken(operand);
  const SplitOperand split = SplitStructureOperand(operand);
  const std::string file = std::filesystem::path(split.path).filename().string();
  return FileNameToken(split.selector.empty() ? file : file + "#" + split.selector);
}

// The pairs of a pair list, each structure loaded once.
void ListedPairs(const BatchOptions& o, StructureFormat format, BatchPlan& plan) {
  std::vector<PairListEntry> entries;
  try {
    entries = ReadPairList(ReadInputFile(o.pairList));
  } catch (const InputError& e) {
    throw InputError(o.pairList + ": " + e.what());
  }
  // A list of only comments or blank lines is an error rather than an empty run.
  if (entries.empty()) throw InputError(o.pairList + ": the pair list holds no pairs");
  plan.inputs.push_back(o.pairList);
  std::map<std::string, size_t> loaded;  // operand -> source
  std::map<std::string, int> names;      // name -> line
  std::map<std::string, std::pair<std::string, int>> files;  // file name -> pair name, line
  // Loads each distinct operand text once and returns its index in plan.sources. The key is the
  // exact operand, so two spellings of one file load twice.
  const auto source = [&](const std::string& operand, int line) {
    const auto known = loaded.find(operand);
    if (known != loaded.end()) return known->second;
    try {
      // Read errors of either kind become an InputError naming the list and the line of the pair
      // that first used the operand.
      plan.sources.push_back(LoadStructureSource(operand, format));
    } catch (const InputError& e) {
      throw InputError(o.pairList + ": line " + std::to_string(line) + ": " + e.what());
    } catch (const FileReadError& e) {
      throw InputError(o.pairList + ": line " + std::to_string(line) + ": " + e.what());
    }
    // A source without a name of its own is named by its operand.
    if (plan.sources.back().name.empty()) plan.sources.back().name = operand;
    if (!plan.sources.back().path.empty()) plan.inputs.push_back(plan.sources.back().path);
    return loaded[operand] = plan.sources.size() - 1;
  };
  for (const PairListEntry& e : entries) {
    const size_t first = source(e.rna1, e.line);
    const size_t second = source(e.rna2, e.line);
    // Without a third-column name the pair is named from both operands' tokens joined by "~".
    const std::string name = e.name.empty() ? OperandToken(e.rna1) + "~" + OperandToken(e.rna2) : e.name;
    // Two pairs with one name would share all their files; the third-column hint is given only
    // when the name was derived.
    if (const auto [taken, added] = names.try_emplace(name, e.line); !added) {
      throw InputError(o.pairList + ": line " + std::to_string(e.line) + ": the pair's files would be named '" +
                       name + "', as those of line " + std::to_string(taken->second) +
                       (e.name.empty() ? "; give the pairs names of their own in a third column" : ""));
    }
    // Names that differ may still share a file: "a.summary"'s NAME.json is
    // "a"'s NAME.summary.json.
    for (const std::string& file : PairFileNames(name)) {
      if (const auto [taken, added] = files.try_emplace(file, name, e.line); !added) {
        throw InputError(o.pairList + ": line " + std::to_string(e.line) + ": the pair '" + name + "' would write " +
                         file + ", a file of the pair '" + taken->second.first + "' of line " +
                         std::to_string(taken->second.second) + "; give the pairs names of their own in a third "
                         "column");
      }
    }
    plan.pairs.push_back({name, first, second, {}});
  }
}

// Each pair's reference alignment: the pair's own in --reference, else the
// one of the Stockholm alignment both members come from, if any.
void FindReferences(const BatchOptions& o, BatchPlan& plan) {
  // With --reference, every pair is looked up in that file and a failure names the pair. Without
  // it, only pairs whose members share a Stockholm alignment get a reference. Called after
  // sharding, so only the shard's pairs are looked up.
  std::optional<ReferenceFile> file;
  if (!o.reference.empty()) {
    try {
      file = ReadReferenceFile(o.reference);
    } catch (const InputError& e) {
      throw InputError("--reference " + std::string(e.what()));
    }
    // The reference's file path, without any #FAMILY selector, joins the inputs.
    plan.inputs.push_back(SplitStructureOperand(o.reference).path);
  }
  for (BatchPair& pair : plan.pairs) {
    const StructureSource& a = plan.sources[pair.first];
    const StructureSource& b = plan.sources[pair.second];
    if (!file) {
      pair.reference = SharedAlignmentReference(a, b);
      continue;
    }
    try {
      pair.reference = FindPairwiseReference(*file, a, b);
    } catch (const InputError& e) {
      throw InputError("--reference " + std::string(e.what()) + " (pair " + pair.name + ")");
    }
  }
}

}  // namespace

// Binds every option to a field of options_, which Run reads once CLI11 has parsed the command
// line.
void BatchCommand::Register(CLI::App& app) {
  BatchOptions& o = options_;
  command_ = app.add_subcommand("batch",
                                "Decompose many pairs (a pair list, or every pair of a Stockholm family) into an "
                                "output folder: one JSON document per pair and a summary table; resumable");
  command_->add_option("PAIRS", o.pairList,
                       "A pair list: two structures a line (as decompose takes them) and an optional name for the "
                       "pair's files, separated by tabs; '#' lines are comments");
  command_->add_option("--all-pairs", o.allPairs,
                       "Every pair of the members of a Stockholm family: FILE.sto, or FILE.sto#FAMILY (its #=GF ID "
                       "or AC, or its number) in a file holding several");
  command_->add_option("--members", o.members,
                       "Only these members of the --all-pairs family: names or numbers, separated by commas")
      ->delimiter(',');
  command_->add_option("--out,-o", o.out, "The output folder (created if missing)")->required();
  command_->add_option("--summary", o.summary,
                       "The summary table (default: OUT/summary.tsv, OUT/summary-I-of-N.tsv with --shard)");
  AddScoreOption(command_, o.scores, ScoreKind::kMatch, "Match score");
  AddScoreOption(command_, o.scores, ScoreKind::kIndel, "Indel score");
  command_->add_flag("--normalise-bases", o.normaliseBases,
                     "Compare bases in upper case with T as U (bases are otherwise compared exactly as written)");
  AddScoreOption(command_, o.scores, ScoreKind::kMismatch, "Mismatch score range FROM,TO");
  AddScoreOption(command_, o.scores, ScoreKind::kGap, "Gap score range FROM,TO");
  AddPlaneOption(command_, o.scores);
  AddEndsOption(command_, o.scores);
  command_->add_option("--at", o.at,
                       "The point X,Y of the robustness figure: the share of the rectangle where the alignment "
                       "optimal at X,Y stays optimal (default: the rectangle's centre)");
  // At most 1024 pairs at once; values outside 1 to 1024 are refused by CLI11.
  command_->add_option("--jobs,-j", o.jobs,
                       "Pairs computed at once, each on one thread (1, the default, lets one pair use up to 4)")
      ->check(CLI::Range(1, 1024))
      ->capture_default_str();
  command_->add_option("--shard", o.shard,
                       "Only every N-th pair, starting with the I-th: I/N, for cluster job arrays");
  command_->add_option("--reference", o.reference,
                       "Compare each pair's optimal alignments with the pair's alignment in this Stockholm file "
                       "(FILE.sto, or FILE.sto#FAMILY; members found by name, else by their bases). Without it, "
                       "pairs of members of one Stockholm alignment (every --all-pairs pair) are compared with "
                       "their alignment there");
  command_->add_flag("--reports", o.reports, "Also write each pair's report of all optimal alignments, NAME.txt");
  command_->add_flag("--html", o.html,
                     "Also write each pair's web page, NAME.html (as decompose --html), and the summary table as a "
                     "sortable page linking them, beside the table (summary.html)");
  command_->add_flag("--list", o.list, "List the pairs (of the shard) and whether they are done; compute nothing");
  AddQuietOption(command_, o.quiet, "No progress or notes on stderr");
  AddLineEndsOption(command_, o.lineEnds);
  // Limits --format to StructureFormatNames, on which RunBatch relies when it dereferences
  // StructureFormatFromName's result without a test.
  command_->add_option("--format", o.format, "Read the structure files as FORMAT (see decompose --help)")
      ->check(CLI::IsMember(StructureFormatNames()))
      ->capture_default_str();
}

int BatchCommand::Run() const { return RunBatch(options_); }

int RunBatch(const BatchOptions& o) {
  BatchPlan plan;
  plan.scoring = ReadScoreOptions(o.scores, true);
  ReadPoint(o.at, plan);
  // No --shard means a single shard, 1/1.
  const auto [shard, shards] = o.shard.empty() ? std::pair{1, 1} : ReadShard(o.shard);
  // Exactly one source of pairs: the message depends on whether both or neither were given.
  if (o.pairList.empty() == o.allPairs.empty()) {
    throw InputError(o.pairList.empty() ? "give a pair list (PAIRS) or --all-pairs FILE.sto"
                                        : "give a pair list (PAIRS) or --all-pairs FILE.sto, not both");
  }
  if (!o.members.empty() && o.allPairs.empty()) throw InputError("--members picks members of --all-pairs FILE.sto");

  const StructureFormat format = *StructureFormatFromName(o.format);
  if (o.allPairs.empty()) {
    ListedPairs(o, format, plan);
  } else {
    AllPairs(o, format, plan);
  }
  // Notes are printed once per source, before any pair runs, unless -q.
  if (o.quiet < 1) {
    for (const StructureSource& source : plan.sources) PrintNotes(source);
  }

  const size_t total = plan.pairs.size();
  // allPairs keeps every pair's name, including pairs of other shards, before the list is cut
  // down.
  for (const BatchPair& pair : plan.pairs) plan.allPairs.push_back(pair.name);
  // Round robin: shard 2/3 of 7 pairs keeps 0-based indices 1 and 4. plan.sources is not cut, so
  // the pairs' indices stay valid.
  if (shards > 1) {
    std::vector<BatchPair> mine;
    for (size_t k = static_cast<size_t>(shard - 1); k < total; k += static_cast<size_t>(shards)) {
      mine.push_back(plan.pairs[k]);
    }
    plan.pairs = std::move(mine);
    plan.shardText = "shard " + std::to_string(shard) + "/" + std::to_string(shards) + " of " +
                     std::to_string(total) + " pairs";
  }
  FindReferences(o, plan);
  // Sources and both rows of each reference are normalised alike, so the comparisons see one
  // spelling.
  if (o.normaliseBases) {
    for (StructureSource& source : plan.sources) NormaliseBaseText(source.bases);
    for (BatchPair& pair : plan.pairs) {
      if (!pair.reference) continue;
      NormaliseBaseText(pair.reference->top);
      NormaliseBaseText(pair.reference->bottom);
    }
  } else if (o.quiet < 2) {
    // Once for the run, at the first pair written apart so.
    for (const BatchPair& pair : plan.pairs) {
      ComputationInput both;
      SetStructures(both, plan.sources[pair.first], plan.sources[pair.second]);
      if (const auto warning = BaseSpellingWarning(both)) {
        std::cerr << "zenphal-cli: warning: " << *warning << kNormaliseHint << "\n";
        break;
      }
    }
  }
  plan.out = o.out;
  plan.shard = shard;
  plan.shards = shards;
  plan.summaryInFolder = o.summary.empty();
  // An explicit --summary path, else summary-I-of-N.tsv in the folder with shards, else
  // summary.tsv there.
  plan.summary = !o.summary.empty() ? o.summary
                 : shards > 1       ? (std::filesystem::path(o.out) / ("summary-" + std::to_string(shard) + "-of-" +
                                                                     std::to_string(shards) + ".tsv"))
                                    .string()
                                    : (std::filesystem::path(o.out) / "summary.tsv").string();
  plan.jobs = o.jobs;
  plan.reports = o.reports;
  plan.html = o.html;
  plan.quiet = o.quiet;
  plan.lineEnds = o.lineEnds;
  // --list returns before the output check and before the folder is created.
  if (o.list) return ListBatchPlan(plan);

  CheckBatchOutputs(plan);
  std::error_code error;
  // The error_code overload reports failure instead of throwing; a folder that already exists is
  // not an error.
  std::filesystem::create_directories(o.out, error);
  if (error) throw WriteError(o.out, "cannot create the folder", error.message());
  return RunBatchPlan(plan);
}

}  // namespace zenphal::cli
