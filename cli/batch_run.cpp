#include "cli/batch_run.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "cli/batch_progress.h"
#include "cli/commands.h"
#include "cli/interrupts.h"
#include "computation/computation.h"
#include "computation/outputs.h"
#include "computation/robustness.h"
#include "engine/errors.h"
#include "formats/input_file.h"
#include "formats/score_text.h"
#include "output/digest.h"
#include "output/file_writer.h"
#include "output/html_page.h"
#include "output/pair_summary.h"

namespace zenphal::cli {
namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

std::string InFolder(const BatchPlan& plan, const std::string& file) {
  return (std::filesystem::path(plan.out) / file).string();
}

bool IsFile(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(path, ignored);
}

PairInput InputOf(const BatchPlan& plan, const BatchPair& pair) {
  const StructureSource& a = plan.sources[pair.first];
  const StructureSource& b = plan.sources[pair.second];
  PairInput in{a.bases, a.StemText(), b.bases, b.StemText(), plan.scoring, plan.x, plan.y, {}, {}};
  if (pair.reference) {
    in.referenceTop = pair.reference->top;
    in.referenceBottom = pair.reference->bottom;
  }
  return in;
}

// What the folder holds of a pair: its summary when its files are all there,
// whole, and come from this input; else why they cannot be taken as done
// (empty when they are simply missing, or lack the report now asked for).
struct PairState {
  std::optional<PairSummary> done;
  std::string damage;
  // With done: the pair's report in the line ends now asked for, when the
  // folder holds it with the others; done records its digest. The pair is
  // done once the report and the record are written.
  std::optional<std::string> rewrite;
};

// A pair whose files cannot be trusted, and why.
PairState Damaged(std::string why) {
  PairState state;
  state.damage = std::move(why);
  return state;
}

bool HoldsLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// The report of a pair in the other line ends, converted exactly, or nothing
// when it cannot be: a report ends every line with CR LF (or, with LF, with
// LF alone), and holds CR or LF nowhere else unless a structure's text does.
std::optional<std::string> InOtherLineEnds(const BatchPlan& plan, const BatchPair& pair, const std::string& report,
                                           LineEnds asked) {
  if (asked == LineEnds::kLf) return WithLineEnds(report, LineEnds::kLf);
  for (const size_t s : {pair.first, pair.second}) {
    if (HoldsLineBreak(plan.sources[s].bases) || HoldsLineBreak(plan.sources[s].StemText())) return std::nullopt;
  }
  if (report.find('\r') != std::string::npos) return std::nullopt;
  std::string text;
  text.reserve(report.size() + report.size() / 16);
  for (const char c : report) {
    if (c == '\n') text += '\r';
    text += c;
  }
  return text;
}

// Throws InputError when the pair's record, read back whole, comes from
// other input: those files are another run's, never replaced.
PairState StateOf(const BatchPlan& plan, const BatchPair& pair) {
  const std::string path = PairSummaryPath(plan, pair);
  if (!IsFile(path)) return {};
  PairSummary stored;
  try {
    stored = ReadPairSummaryJson(ReadInputFile(path));
  } catch (const InputError& e) {
    return Damaged(path + ": " + e.what());
  } catch (const FileReadError& e) {
    return Damaged(e.what());
  }
  const PairInput now = InputOf(plan, pair);
  if (stored.input.referenceTop.empty() && !now.referenceTop.empty()) {
    // Computed before the agreement was measured, from the same input
    // otherwise: computed again, with it.
    PairInput withReference = stored.input;
    withReference.referenceTop = now.referenceTop;
    withReference.referenceBottom = now.referenceBottom;
    if (!PairInputDifference(withReference, now)) return {};
  }
  if (const auto difference = PairInputDifference(stored.input, now)) {
    throw InputError(path + " holds a result of other input (" + *difference +
                     "); give another --out folder, or remove the pair's files to compute it anew");
  }
  // Each file whole and as written: its digest is the one recorded. A
  // report the record does not list was not asked for then: the pair is
  // computed again, with it, as when the report is missing.
  std::vector<std::string> files = {pair.name + ".json"};
  if (plan.reports) files.push_back(pair.name + ".txt");
  if (plan.html) files.push_back(pair.name + ".html");
  std::string report;
  for (const std::string& file : files) {
    const std::string filePath = InFolder(plan, file);
    const auto recorded = std::find_if(stored.files.begin(), stored.files.end(),
                                       [&](const auto& f) { return f.first == file; });
    if (recorded == stored.files.end()) {
      if (file.ends_with(".txt") || file.ends_with(".html")) return {};
      return Damaged(path + ": the record holds no digest of " + file);
    }
    try {
      std::string text = ReadInputFile(filePath);
      if (Sha256Hex(text) != recorded->second) {
        return Damaged(filePath + ": the file is not the one written (it was cut short or edited)");
      }
      if (file.ends_with(".txt")) report = std::move(text);
    } catch (const FileReadError& e) {
      return Damaged(e.kind == FileReadError::Kind::kNotFound ? filePath + ": the file is missing"
                                                                       : std::string(e.what()));
    }
  }
  // The report as written ends its lines with CR LF exactly when it holds
  // one: its fixed text has line ends, and the LF form keeps no CR LF.
  std::optional<std::string> rewrite;
  if (plan.reports && (report.find("\r\n") != std::string::npos) != (plan.lineEnds == LineEnds::kCrLf)) {
    rewrite = InOtherLineEnds(plan, pair, report, plan.lineEnds);
    if (!rewrite) return {};  // computed anew, with the line ends asked for
    for (auto& [file, digest] : stored.files) {
      if (file == pair.name + ".txt") digest = Sha256Hex(*rewrite);
    }
  }
  // Named as now: the same structures may come from another spelling.
  stored.pair = pair.name;
  stored.rna1 = plan.sources[pair.first].label;
  stored.rna2 = plan.sources[pair.second].label;
  stored.member1 = plan.sources[pair.first].name;
  stored.member2 = plan.sources[pair.second].name;
  return {std::move(stored), {}, std::move(rewrite)};
}

std::vector<PairState> StatesOf(const BatchPlan& plan) {
  std::vector<PairState> states;
  states.reserve(plan.pairs.size());
  for (const BatchPair& pair : plan.pairs) states.push_back(StateOf(plan, pair));
  return states;
}

// The files batch keeps in the folder to lock it: a gate held for moments
// while a run looks at the others, and one file per running run, held for
// as long as it runs, named after its settings and shard. The system
// releases both when a run ends in any way.
constexpr std::string_view kGate = ".zenphal-batch.lock";
constexpr std::string_view kRunPrefix = ".zenphal-batch-";

// What runs sharing a folder at once must agree on: scores, ranges, the
// point, and the number of shards (shards of one run take disjoint pairs).
std::string SettingsKey(const BatchPlan& plan) {
  const ScoringModel& s = plan.scoring;
  std::string text;
  // Only a mode and a plane other than the defaults are named, so that runs
  // of before and after they could be named share their folders.
  if (s.mode != AlignmentMode::kGlobal) text += std::string(AlignmentModeName(s.mode)) + ",";
  if (s.plane != kMismatchGapPlane) {
    text += std::string(ScoreKindName(s.plane.x)) + "," + ScoreKindName(s.plane.y) + ",";
  }
  std::vector<float> values;
  for (const ScoreKind kind : kScoreKinds) {
    if (!s.plane.Spans(kind)) values.push_back(s.fixed.Of(kind));
  }
  for (const float v : {s.x.from, s.x.to, s.y.from, s.y.to, plan.x, plan.y}) values.push_back(v);
  for (const float v : values) text += ShortestDecimalText(v) + ",";
  return Sha256Hex(text + std::to_string(plan.shards)).substr(0, 16);
}

// The folder held by this run until destroyed. Runs with the same settings
// and other shards share it; another run with other settings, or of the
// same shard, is refused at once (never waited for: a cluster job would
// sit idle for the whole of the other run).
class FolderLock {
 public:
  explicit FolderLock(const BatchPlan& plan) : gatePath_(InFolder(plan, std::string(kGate))) {
    std::string unsupported;
    const auto gate = FileLock::Take(gatePath_, FileLock::Mode::kExclusive, /*wait=*/true, &unsupported);
    if (!gate) {
      // Refusing would leave such a file system without batch runs at all.
      if (plan.quiet < 2) {
        std::cerr << "zenphal-cli: batch: warning: " << plan.out << ": the file system takes no locks ("
                  << unsupported << "); runs on this folder at once are not kept apart\n";
      }
      return;
    }
    const std::string key = SettingsKey(plan);
    const std::string ours = std::string(kRunPrefix) + key + "-";
    const std::string mine =
        ours + std::to_string(plan.shard) + "-of-" + std::to_string(plan.shards) + ".lock";
    std::vector<std::string> runs, temporaries;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(plan.out, error)) {
      std::error_code ignored;
      if (!entry.is_regular_file(ignored) || entry.is_symlink(ignored)) continue;
      const std::string name = entry.path().filename().string();
      if (name.starts_with(kRunPrefix) && name.ends_with(".lock")) runs.push_back(name);
      if (IsWriterTemporary(name)) temporaries.push_back(name);
    }
    if (error) throw WriteError(plan.out, "cannot read the folder", error.message());
    bool alone = true;
    for (const std::string& name : runs) {
      if (const auto held = FileLock::Take(InFolder(plan, name), FileLock::Mode::kExclusive, /*wait=*/false)) {
        if (name != mine) held->Remove();  // left by a run that has ended
        continue;
      }
      alone = false;
      if (name.starts_with(ours) && name != mine) continue;  // another shard of the same run
      const std::string shard =
          plan.shards > 1 ? ", shard " + std::to_string(plan.shard) + "/" + std::to_string(plan.shards) : "";
      throw InputError(plan.out + ": another zenphal-cli batch is running on this folder " +
                       (name == mine ? "with the same settings" + shard
                                     : std::string("with other scores, another point or other shards")) +
                       " (it holds " + name + "); wait for it to end, or give another --out folder");
    }
    run_ = FileLock::Take(InFolder(plan, mine), FileLock::Mode::kExclusive, /*wait=*/false);
    if (!run_) throw InternalError("the lock of " + plan.out + " was taken while its gate was held");
    // What killed runs left behind, when no other run may be writing.
    if (alone) {
      for (const std::string& name : temporaries) ::unlink(InFolder(plan, name).c_str());
    }
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock() {
    try {
      if (!run_) return;
      const auto gate = FileLock::Take(gatePath_, FileLock::Mode::kExclusive, /*wait=*/true);
      run_->Remove();
      run_.reset();
    } catch (const std::exception&) {
      // Left for the next run to remove; the system has released it.
    }
  }

 private:
  std::string gatePath_;
  std::unique_ptr<FileLock> run_;
};

// One pair: decompose, measure, write its files (the summary last). Sets
// incompleteReason to why the decomposition may be incomplete, if it may.
PairSummary ComputePair(const BatchPlan& plan, const BatchPair& pair, ProgressFactory progress, int workers,
                        std::string& incompleteReason) {
  const StructureSource& a = plan.sources[pair.first];
  const StructureSource& b = plan.sources[pair.second];
  const Clock::time_point start = Clock::now();
  ComputationInput input;
  input.scoring = plan.scoring;
  SetStructures(input, a, b);
  input.reference = pair.reference;
  Computation computation(std::move(input));
  computation.SetCancelFlag(InterruptFlag());
  Computation::RunOptions run;
  run.progress = std::move(progress);
  // Pairs side by side share the processor already.
  run.alignerThreads = workers > 1 ? 1 : 0;
  computation.Run(run);
  const PointRobustness robustness = RobustnessAt(computation, plan.x, plan.y);
  const std::optional<DecompositionAgreement>& agreement = computation.Result().agreement;
  const std::chrono::duration<double> seconds = Clock::now() - start;

  PairSummary s;
  s.pair = pair.name;
  s.rna1 = a.label;
  s.rna2 = b.label;
  s.member1 = a.name;
  s.member2 = b.name;
  s.length1 = computation.First().length;
  s.length2 = computation.Second().length;
  s.polygons = computation.Decomposition().PolygonCount();
  s.probes = computation.Decomposition().AlignerCalls();
  s.seconds = seconds.count();
  s.incomplete = computation.Decomposition().Incomplete();
  s.certified = computation.Decomposition().Certified();
  incompleteReason = s.incomplete ? computation.Decomposition().IncompleteReason() : std::string();
  s.pointPolygon = robustness.polygon + 1;
  s.robustness = robustness.share;
  s.optimalAtPoint = robustness.optimalPolygons;
  if (agreement) {
    s.hasReference = true;
    s.bestAgreement = agreement->summary.bestAgreement;
    s.agreementPolygon = agreement->summary.best + 1;
    s.nearBestShare = agreement->summary.nearBestShare;
  }
  s.input = InputOf(plan, pair);

  // Names derived here stay in the folder: no link is followed out of it.
  OutputSet files;
  const std::string json = DecompositionJsonText(computation, agreement ? &*agreement : nullptr);
  files.Stage(PairJsonPath(plan, pair), json, LinkPolicy::kRefuse);
  s.files.emplace_back(pair.name + ".json", Sha256Hex(json));
  if (plan.reports) {
    const std::string report = WithLineEnds(AllAlignmentsText(computation), plan.lineEnds);
    files.Stage(PairReportPath(plan, pair), report, LinkPolicy::kRefuse);
    s.files.emplace_back(pair.name + ".txt", Sha256Hex(report));
  }
  if (plan.html) {
    const std::string page = DecompositionHtmlText(computation);
    files.Stage(PairPagePath(plan, pair), page, LinkPolicy::kRefuse);
    s.files.emplace_back(pair.name + ".html", Sha256Hex(page));
  }
  files.Stage(PairSummaryPath(plan, pair), PairSummaryJsonText(s), LinkPolicy::kRefuse);
  ThrowIfInterrupted();  // an interrupted pair leaves no files
  files.Commit();
  return s;
}

// What the workers share.
struct Shared {
  std::atomic<size_t> next{0};
  std::atomic<bool> stop{false};
  std::mutex mutex;  // guards the fields below
  std::optional<WriteError> writeError;
  int userFailures = 0;
  int internalFailures = 0;
};

void Work(const BatchPlan& plan, const std::vector<size_t>& todo, std::vector<std::optional<PairSummary>>& done,
          BatchProgress& progress, Shared& shared, int worker, int workers) {
  for (size_t k = shared.next++; k < todo.size() && !shared.stop && !InterruptFlag()->load();
       k = shared.next++) {
    const BatchPair& pair = plan.pairs[todo[k]];
    progress.Started(worker, pair.name);
    try {
      std::string incompleteReason;
      PairSummary s = ComputePair(plan, pair, progress.PairProgress(worker), workers, incompleteReason);
      progress.Finished(worker, s, incompleteReason);
      const std::lock_guard lock(shared.mutex);
      done[todo[k]] = std::move(s);
    } catch (const Cancelled&) {
      progress.Stopped(worker);  // interrupted: the pair is done next time
    } catch (const WriteError& e) {
      // The folder cannot take more results: finish what is under way, start
      // nothing new, and report this once the others have finished.
      progress.Stopped(worker);
      shared.stop = true;
      const std::lock_guard lock(shared.mutex);
      if (!shared.writeError) shared.writeError = e;
    } catch (const InputError& e) {
      progress.Failed(worker, pair.name, e.what());
      const std::lock_guard lock(shared.mutex);
      ++shared.userFailures;
    } catch (const std::exception& e) {
      progress.Failed(worker, pair.name, std::string("internal error: ") + e.what());
      const std::lock_guard lock(shared.mutex);
      ++shared.internalFailures;
    }
  }
}

void WriteSummary(const BatchPlan& plan, const std::vector<std::optional<PairSummary>>& done) {
  std::string table = SummaryTableHeader(plan.scoring.plane, plan.scoring.mode);
  for (const auto& s : done) {
    if (s) table += SummaryTableRow(*s);
  }
  if (!plan.html) {
    WriteFileAtomically(plan.summary, table, plan.summaryInFolder ? LinkPolicy::kRefuse : LinkPolicy::kFollow);
    return;
  }
  // The page links each pair's page relative to the page's own folder.
  const std::string pagePath = SummaryPagePath(plan);
  std::error_code error;
  const fs::path from = fs::absolute(fs::path(pagePath), error).parent_path();
  std::vector<std::string> links;
  for (size_t k = 0; k < done.size(); ++k) {
    if (!done[k]) continue;
    const fs::path to = fs::absolute(fs::path(PairPagePath(plan, plan.pairs[k])), error);
    const fs::path relative = to.lexically_relative(from);
    links.push_back(PathAddress((relative.empty() ? to : relative).generic_string()));
  }
  std::string title = "Zenphal batch: " + std::to_string(links.size()) + " pairs";
  if (!plan.shardText.empty()) title += " (" + plan.shardText + ")";
  OutputSet files;
  const LinkPolicy policy = plan.summaryInFolder ? LinkPolicy::kRefuse : LinkPolicy::kFollow;
  files.Stage(plan.summary, table, policy);
  files.Stage(pagePath, SummaryTableHtml(table, links, title), policy);
  files.Commit();
}

// The warnings on pairs found damaged, each naming the file.
void PrintDamage(const BatchPlan& plan, const std::vector<PairState>& states, const char* consequence) {
  if (plan.quiet >= 2) return;
  for (size_t k = 0; k < states.size(); ++k) {
    if (!states[k].damage.empty()) {
      std::cerr << "zenphal-cli: batch: " << states[k].damage << "; the pair " << plan.pairs[k].name << " "
                << consequence << "\n";
    }
  }
}

// The notes on reports whose line ends are not those asked for.
void PrintRewrites(const BatchPlan& plan, const std::vector<PairState>& states, const char* consequence) {
  if (plan.quiet >= 1) return;
  const char* asked = plan.lineEnds == LineEnds::kLf ? "LF" : "CR LF";
  for (size_t k = 0; k < states.size(); ++k) {
    if (states[k].rewrite) {
      std::cerr << "zenphal-cli: batch: " << PairReportPath(plan, plan.pairs[k])
                << ": the report's lines do not end with " << asked << " as asked; it " << consequence << "\n";
    }
  }
}

// Each such report in the line ends asked for, then its record with the
// report's new digest: a run killed in between leaves a report whose
// digest is not recorded, and the pair is computed anew.
void Rewrite(const BatchPlan& plan, std::vector<PairState>& states) {
  for (size_t k = 0; k < states.size(); ++k) {
    if (!states[k].rewrite) continue;
    const BatchPair& pair = plan.pairs[k];
    OutputSet files;
    files.Stage(PairReportPath(plan, pair), *states[k].rewrite, LinkPolicy::kRefuse);
    files.Stage(PairSummaryPath(plan, pair), PairSummaryJsonText(*states[k].done), LinkPolicy::kRefuse);
    files.Commit();
    states[k].rewrite.reset();
  }
}

}  // namespace

std::string PairJsonPath(const BatchPlan& plan, const BatchPair& pair) { return InFolder(plan, pair.name + ".json"); }
std::string PairReportPath(const BatchPlan& plan, const BatchPair& pair) { return InFolder(plan, pair.name + ".txt"); }
std::string PairSummaryPath(const BatchPlan& plan, const BatchPair& pair) {
  return InFolder(plan, pair.name + ".summary.json");
}
std::string PairPagePath(const BatchPlan& plan, const BatchPair& pair) { return InFolder(plan, pair.name + ".html"); }
std::string SummaryPagePath(const BatchPlan& plan) {
  const fs::path table(plan.summary);
  if (table.extension() == ".tsv") return fs::path(table).replace_extension(".html").string();
  return plan.summary + ".html";
}
std::vector<std::string> PairFileNames(const std::string& name) {
  return {name + ".json", name + ".txt", name + ".summary.json", name + ".html"};
}

void CheckBatchOutputs(const BatchPlan& plan) {
  const std::string what = plan.summaryInFolder ? "the summary table" : "--summary";
  // Not one of the files batch keeps in the folder for itself, under any
  // spelling or through a link: the table would replace a lock, or be
  // removed as a killed run's temporary.
  {
    std::error_code error;
    const fs::path target = fs::weakly_canonical(fs::absolute(WriteTarget(plan.summary)), error);
    const std::string name = target.filename().string();
    if (!error && (name.starts_with(".zenphal-batch") || IsWriterTemporary(name))) {
      const std::optional<std::string> folder = FileIdentity(target.parent_path().string());
      if (folder && folder == FileIdentity((fs::path(plan.out) / "x").parent_path().string())) {
        throw InputError(what + " names " + plan.summary + ", a name batch keeps for its own files in " + plan.out +
                         " (its locks and temporaries); give the summary table another name");
      }
    }
  }
  std::vector<NamedOutput> outputs;
  std::vector<std::string> derived;
  outputs.push_back({what, plan.summary});
  if (plan.summaryInFolder) derived.push_back(plan.summary);
  if (plan.html) {
    outputs.push_back({what + "'s page", SummaryPagePath(plan)});
    if (plan.summaryInFolder) derived.push_back(SummaryPagePath(plan));
  }
  for (const BatchPair& pair : plan.pairs) {
    for (const std::string& path : {PairJsonPath(plan, pair), PairSummaryPath(plan, pair)}) {
      outputs.push_back({"pair '" + pair.name + "'", path});
      derived.push_back(path);
    }
    if (plan.reports) {
      outputs.push_back({"pair '" + pair.name + "'", PairReportPath(plan, pair)});
      derived.push_back(PairReportPath(plan, pair));
    }
    if (plan.html) {
      outputs.push_back({"pair '" + pair.name + "'", PairPagePath(plan, pair)});
      derived.push_back(PairPagePath(plan, pair));
    }
  }
  // The other shards' pairs write into the same folder: the summary table
  // must not be one of their files either.
  std::set<std::string> ours;
  for (const BatchPair& pair : plan.pairs) ours.insert(pair.name);
  for (const std::string& name : plan.allPairs) {
    if (ours.count(name) > 0) continue;
    for (const std::string& file : PairFileNames(name)) {
      if (!plan.reports && file.ends_with(".txt")) continue;
      if (!plan.html && file.ends_with(".html")) continue;
      outputs.push_back({"pair '" + name + "' (of another shard)", InFolder(plan, file)});
    }
  }
  CheckOutputsApart(outputs, plan.inputs);
  for (const std::string& path : derived) CheckOwnTarget(path);
}

int ListBatchPlan(const BatchPlan& plan) {
  const std::vector<PairState> states = StatesOf(plan);
  PrintDamage(plan, states, "is to be computed anew");
  PrintRewrites(plan, states, "is to be rewritten");
  std::vector<std::optional<PairSummary>> done;
  // A report to rewrite is not done yet, though nothing is to be computed.
  for (const PairState& state : states) done.push_back(state.rewrite ? std::nullopt : state.done);
  std::string text = "pair\trna1\trna2\tstate\n";
  for (size_t k = 0; k < plan.pairs.size(); ++k) {
    const BatchPair& p = plan.pairs[k];
    text += p.name + "\t" + plan.sources[p.first].label + "\t" + plan.sources[p.second].label + "\t" +
            (done[k] ? "done" : "to do") + "\n";
  }
  WriteStdout(text);
  return 0;
}

int RunBatchPlan(const BatchPlan& plan) {
  const FolderLock lock(plan);
  std::vector<PairState> states = StatesOf(plan);
  PrintDamage(plan, states, "is computed anew");
  PrintRewrites(plan, states, "is rewritten");
  Rewrite(plan, states);
  std::vector<std::optional<PairSummary>> done;
  for (PairState& state : states) done.push_back(std::move(state.done));
  std::vector<size_t> todo;
  for (size_t k = 0; k < plan.pairs.size(); ++k) {
    if (!done[k]) todo.push_back(k);
  }
  // Every output before the work, so that a path that cannot be written is
  // reported at once.
  CheckCanWrite(plan.summary, plan.summaryInFolder ? LinkPolicy::kRefuse : LinkPolicy::kFollow);
  if (!todo.empty()) CheckCanWrite(PairSummaryPath(plan, plan.pairs[todo.front()]), LinkPolicy::kRefuse);

  const int workers = static_cast<int>(std::min<size_t>(static_cast<size_t>(plan.jobs), todo.size()));
  BatchProgress progress(plan, static_cast<int>(todo.size()), workers);
  Shared shared;
  if (workers == 1) {
    Work(plan, todo, done, progress, shared, 0, workers);
  } else if (workers > 1) {
    std::vector<std::jthread> threads;
    for (int w = 0; w < workers; ++w) {
      threads.emplace_back([&, w] { Work(plan, todo, done, progress, shared, w, workers); });
    }
  }  // the threads join here
  progress.End();
  if (shared.writeError) throw *shared.writeError;
  WriteSummary(plan, done);
  if (InterruptFlag()->load()) {
    size_t finished = 0;
    for (const auto& d : done) finished += d ? 1 : 0;
    std::cerr << "zenphal-cli: interrupted; " << finished << " of " << plan.pairs.size()
              << " pairs are done and kept, the others have no files (run the same command again to resume)\n";
    return InterruptedExitStatus();
  }
  const int failures = shared.userFailures + shared.internalFailures;
  progress.Summary(failures);
  if (shared.internalFailures > 0) return 1;
  return failures > 0 ? 2 : 0;
}

}  // namespace zenphal::cli
