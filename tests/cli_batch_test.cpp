// zenphal-cli batch on real families: the same JSON as decompose by hand,
// resuming after an interruption, shards that cover every pair once, pair
// lists, and the messages of what stops a batch.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using zenphal::testing::ReadFile;
using zenphal::testing::RunCli;
using zenphal::testing::TempPath;
using zenphal::testing::Write;
using Result = zenphal::testing::CliResult;

const std::string kTrna2 = ZENPHAL_INFERNAL_DIR "/trna-2.sto";  // five tRNAs, ten pairs

std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::stringstream s(line);
  std::string field;
  while (std::getline(s, field, separator)) fields.push_back(field);
  // An empty last cell (a pair without agreement figures) is a cell too.
  if (separator == '\t' && !line.empty() && line.back() == separator) fields.emplace_back();
  return fields;
}

// The summary table's rows by pair name, each a map of column to value.
std::map<std::string, std::map<std::string, std::string>> Summary(const std::string& path) {
  const std::vector<std::string> lines = Split(ReadFile(path), '\n');
  std::map<std::string, std::map<std::string, std::string>> rows;
  if (lines.empty()) return rows;
  const std::vector<std::string> header = Split(lines[0], '\t');
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> cells = Split(lines[i], '\t');
    EXPECT_EQ(cells.size(), header.size()) << lines[i];
    auto& row = rows[cells[0]];
    for (size_t c = 0; c < cells.size() && c < header.size(); ++c) row[header[c]] = cells[c];
  }
  return rows;
}

std::string Folder(const std::string& name) {
  const std::string path = TempPath(name);
  fs::remove_all(path);
  return path;
}

TEST(CliBatch, EachPairsJsonIsWhatDecomposeWritesByHand) {
  const std::string out = Folder("same");
  const Result r = RunCli("batch --all-pairs " + kTrna2 + " --members DF6280,DC6280,DA6280 --jobs 2 --reports --out " +
                          out + " --mismatch 0,3");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rows = Summary(out + "/summary.tsv");
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& [pair, row] : rows) {
    SCOPED_TRACE(pair);
    const std::string json = TempPath("by-hand.json");
    const Result hand = RunCli("decompose -q '" + row.at("rna1") + "' '" + row.at("rna2") + "' --mismatch 0,3 --json " +
                               json);
    ASSERT_EQ(hand.status, 0) << hand.err;
    EXPECT_EQ(ReadFile(out + "/" + pair + ".json"), ReadFile(json));
    EXPECT_EQ(ReadFile(out + "/" + pair + ".txt"), hand.out);
  }
  // Pairs in the order of the alignment, named after their members.
  EXPECT_EQ(rows.count("DF6280~DC6280") + rows.count("DF6280~DA6280") + rows.count("DC6280~DA6280"), 3u);
  const auto& row = rows.at("DF6280~DC6280");
  EXPECT_EQ(row.at("member1"), "DF6280");
  EXPECT_EQ(row.at("length1"), "73");
  EXPECT_EQ(row.at("point"), "1.5,1");  // the rectangle's centre
  EXPECT_EQ(row.at("incomplete"), "false");
  EXPECT_GT(std::stod(row.at("robustness")), 0.0);
  EXPECT_LE(std::stod(row.at("robustness")), 1.0);
}

// --html: each pair's page is decompose --html's; the summary's page links
// every pair's page by its name; pairs finished without a page get one.
TEST(CliBatch, PagesArePairsPagesAndTheSummaryPageLinksThem) {
  const std::string out = Folder("pages");
  ASSERT_EQ(RunCli("batch --all-pairs " + kTrna2 + " --members DF6280,DC6280 --out " + out + " -q").status, 0);
  EXPECT_FALSE(fs::exists(out + "/summary.html"));
  EXPECT_FALSE(fs::exists(out + "/DF6280~DC6280.html"));
  const Result r = RunCli("batch --all-pairs " + kTrna2 + " --members DF6280,DC6280,DA6280 --out " + out + " --html -q");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rows = Summary(out + "/summary.tsv");
  ASSERT_EQ(rows.size(), 3u);
  const std::string index = ReadFile(out + "/summary.html");
  for (const auto& [pair, row] : rows) {
    SCOPED_TRACE(pair);
    const std::string page = TempPath("by-hand.html");
    const Result hand = RunCli("decompose -q '" + row.at("rna1") + "' '" + row.at("rna2") + "' --html " + page);
    ASSERT_EQ(hand.status, 0) << hand.err;
    EXPECT_EQ(ReadFile(out + "/" + pair + ".html"), ReadFile(page));
    EXPECT_NE(index.find("<a href=\"" + pair + ".html\">" + pair + "</a>"), std::string::npos);
  }
  // Once every page is there, the pairs are done.
  const Result again = RunCli("batch --all-pairs " + kTrna2 + " --members DF6280,DC6280,DA6280 --out " + out +
                              " --html --list");
  EXPECT_EQ(again.out.find("to do"), std::string::npos) << again.out;
  // A pair named "summary" would write the summary's page.
  const std::string list = TempPath("pages.tsv");
  Write(list, kTrna2 + "#1\t" + kTrna2 + "#2\tsummary\n");
  const Result clash = RunCli("batch " + list + " --out " + Folder("pages-clash") + " --html");
  EXPECT_EQ(clash.status, 2);
  EXPECT_NE(clash.err.find("summary.html"), std::string::npos) << clash.err;
}

// A batch killed half way keeps the pairs it finished, and the next run
// computes only the others.
TEST(CliBatch, AnInterruptedBatchResumesWithoutRedoingFinishedPairs) {
  const std::string out = Folder("resume");
  const std::vector<std::string> args = {ZENPHAL_CLI, "batch", "--all-pairs", kTrna2, "--mismatch", "0,6", "--gap",
                                         "0,6", "--out", out, "-q"};
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, ZENPHAL_CLI, &quiet, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&quiet);
  const auto finished = [&] {
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(out, ignored)) {
      const std::string name = entry.path().filename().string();
      if (name.ends_with(".summary.json")) names.insert(name);
    }
    return names;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (finished().size() < 2 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the batch ended before it was interrupted; give it more work";
  const std::set<std::string> before = finished();
  ASSERT_GE(before.size(), 2u);
  ASSERT_LT(before.size(), 10u);
  EXPECT_FALSE(fs::exists(out + "/summary.tsv"));
  std::map<std::string, std::pair<ino_t, time_t>> kept;
  for (const std::string& name : before) {
    struct stat s {};
    ASSERT_EQ(stat((out + "/" + name).c_str(), &s), 0);
    kept[name] = {s.st_ino, s.st_mtime};
  }

  const Result resumed = RunCli("batch --all-pairs " + kTrna2 + " --mismatch 0,6 --gap 0,6 --out " + out);
  ASSERT_EQ(resumed.status, 0) << resumed.err;
  EXPECT_NE(resumed.err.find("10 pairs: " + std::to_string(before.size()) + " done before, " +
                             std::to_string(10 - before.size()) + " to compute"),
            std::string::npos)
      << resumed.err;
  for (const auto& [name, identity] : kept) {
    struct stat s {};
    ASSERT_EQ(stat((out + "/" + name).c_str(), &s), 0);
    EXPECT_EQ(std::pair(s.st_ino, s.st_mtime), identity) << name << " was written again";
  }
  EXPECT_EQ(Summary(out + "/summary.tsv").size(), 10u);
  // Nothing is left to do, and a different rectangle is refused, not mixed in.
  const Result list = RunCli("batch --all-pairs " + kTrna2 + " --mismatch 0,6 --gap 0,6 --out " + out + " --list");
  EXPECT_EQ(list.out.find("to do"), std::string::npos) << list.out;
  const Result other = RunCli("batch --all-pairs " + kTrna2 + " --out " + out);
  EXPECT_EQ(other.status, 2);
  EXPECT_NE(other.err.find("holds a result of other input (the mismatch score range: 0,6 there, 0,2 now); give "
                           "another --out folder"),
            std::string::npos)
      << other.err;
}

TEST(CliBatch, ShardsTogetherCoverEveryPairOnce) {
  const std::string out = Folder("shards");
  std::multiset<std::string> pairs;
  for (int i = 1; i <= 3; ++i) {
    const Result r = RunCli("batch --all-pairs " + kTrna2 + " --out " + out + " --shard " + std::to_string(i) + "/3");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("(shard " + std::to_string(i) + "/3 of 10 pairs)"), std::string::npos) << r.err;
    for (const auto& [pair, row] : Summary(out + "/summary-" + std::to_string(i) + "-of-3.tsv")) pairs.insert(pair);
  }
  EXPECT_EQ(pairs.size(), 10u);
  EXPECT_EQ(std::set<std::string>(pairs.begin(), pairs.end()).size(), 10u);
  // The whole family over the same folder finds every pair done.
  const Result all = RunCli("batch --all-pairs " + kTrna2 + " --out " + out);
  ASSERT_EQ(all.status, 0) << all.err;
  EXPECT_NE(all.err.find("10 pairs: 10 done before, 0 to compute"), std::string::npos) << all.err;
  const auto rows = Summary(out + "/summary.tsv");
  EXPECT_EQ(rows.size(), 10u);
  for (const std::string& pair : pairs) EXPECT_EQ(rows.count(pair), 1u) << pair;
}

TEST(CliBatch, PairListsNameTheirPairsAndLoadEachStructureOnce) {
  const std::string examples = ZENPHAL_EXAMPLES_DIR;
  const std::string list = Write("pairs.tsv", "rna1\trna2\tname\n"
                                              "# the sample files against the example table\n" +
                                                  examples + "/trnas.sto#1\texample:6\n" + examples +
                                                  "/trnas.ct#2\t" + examples + "/yeast-trna.dbn\tleu-yeast\n");
  const std::string out = Folder("list");
  const Result r = RunCli("batch " + list + " --out " + out + " --at 0.5,1.5");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rows = Summary(out + "/summary.tsv");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows.at("trnas.sto_1~example_6").at("member1"), "yeast_tRNA-Phe/1-76");
  // Every structure by its name: the example's, the CT title's, the
  // dot-bracket header's.
  EXPECT_EQ(rows.at("trnas.sto_1~example_6").at("member2"), "Leu gene tRNA");
  EXPECT_EQ(rows.at("leu-yeast").at("member1"), "Leu gene tRNA");
  EXPECT_EQ(rows.at("leu-yeast").at("member2"), "yeast tRNA");
  EXPECT_EQ(rows.at("leu-yeast").at("point"), "0.5,1.5");
  // Both pairs are example 5 against example 6, one way round and the other.
  EXPECT_EQ(rows.at("leu-yeast").at("polygons"), rows.at("trnas.sto_1~example_6").at("polygons"));

  const struct {
    std::string text, message;
  } refused[] = {
      {"example:1\texample:2\nexample:1\texample:2\n",
       ": line 2: the pair's files would be named 'example_1~example_2', as those of line 1; give the pairs names of "
       "their own in a third column"},
      {"example:1\n", ": line 1: a pair line is two structures and an optional name"},
      {"example:1\texample:9\n", ": line 1: unknown example 'example:9'"},
      {"example:1\tnone.ct\n", ": line 1: none.ct: cannot open"},
      {"# nothing\n", ": the pair list holds no pairs"},
  };
  for (const auto& c : refused) {
    const std::string bad = Write("bad.tsv", c.text);
    const Result e = RunCli("batch " + bad + " --out " + Folder("bad"));
    EXPECT_EQ(e.status, 2) << c.text;
    EXPECT_TRUE(e.err.starts_with("zenphal-cli: " + bad + c.message)) << e.err;
  }
}

TEST(CliBatch, WhatStopsABatchIsOneLineBeforeAnyWork) {
  const std::string out = Folder("refused");
  const std::string four = ZENPHAL_INFERNAL_DIR "/4.sto";
  const struct {
    std::string args, message;
  } cases[] = {
      {"", "give a pair list (PAIRS) or --all-pairs FILE.sto"},
      {"x.tsv --all-pairs " + kTrna2, "give a pair list (PAIRS) or --all-pairs FILE.sto, not both"},
      {"--all-pairs " + four, four + ": holds 4 alignments (tRNA, Vault, snR75, Plant_SRP); name one: " + four +
                                  "#FAMILY"},
      {"--all-pairs " + four + "#RF00007", four + "#RF00007: no alignment has the ID or AC 'RF00007'"},
      {"--all-pairs " + kTrna2 + " --members DF6280,nobody", "--members: trna has no sequence named 'nobody'"},
      {"--all-pairs " + kTrna2 + " --members DF6280", kTrna2 + ": 1 member makes no pair"},
      {"--all-pairs " + std::string(ZENPHAL_EXAMPLES_DIR) + "/trnas.ct",
       std::string(ZENPHAL_EXAMPLES_DIR) + "/trnas.ct: --all-pairs takes a Stockholm file"},
      {"--all-pairs " + kTrna2 + " --shard 3/2", "--shard: '3/2' is not I/N with 1 <= I <= N"},
      {"--all-pairs " + kTrna2 + " --at 3,1", "--at: '3,1' lies outside the score rectangle"},
      {"--all-pairs " + kTrna2 + " --mismatch 2,1", "mismatch score range [2, 1] is empty or inverted"},
      {"--all-pairs " + kTrna2 + " --jobs 0", "--jobs"},
  };
  for (const auto& c : cases) {
    const Result r = RunCli("batch " + c.args + " --out " + out);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_TRUE(r.err.starts_with("zenphal-cli: " + c.message)) << r.err;
    EXPECT_FALSE(fs::exists(out)) << c.args;
  }
}

// A pair that cannot be aligned is told and left out; the others are done.
TEST(CliBatch, AFailingPairDoesNotStopTheOthers) {
  const std::string longDbn = Write("long.dbn", ">long\n" + std::string(20000, 'A') + "\n" + std::string(20000, '.') +
                                                    "\n");
  const std::string list = Write("failing.tsv", "example:1\texample:2\n" + longDbn + "\t" + longDbn + "\tlong\n");
  const std::string out = Folder("failing");
  const Result r = RunCli("batch " + list + " --out " + out + " --jobs 2");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("zenphal-cli: batch: long: the two structures hold 40000 bases together"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("1 of 2 pairs failed"), std::string::npos) << r.err;
  const auto rows = Summary(out + "/summary.tsv");
  EXPECT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.count("example_1~example_2"), 1u);
}

// zenphal-cli with these arguments, stderr to /dev/null; its process id.
pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<std::string> all = {ZENPHAL_CLI};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (const std::string& a : all) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  EXPECT_EQ(posix_spawn(&pid, ZENPHAL_CLI, &quiet, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&quiet);
  return pid;
}

// Every file of a folder by name, with its bytes.
std::map<std::string, std::string> Contents(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = ReadFile(entry.path().string());
  }
  return files;
}

// The outputs of batch, the pair list, a structure file and --summary are
// told apart by identity, not by spelling; an output over an input or over
// another output is refused before anything is written.
TEST(CliBatch, OutputsThatAreInputsOrOneAnotherAreRefused) {
  const std::string out = Folder("apart");
  const std::string list = Write("apart.tsv", "example:5\texample:6\ta\n");
  const Result over = RunCli("batch " + list + " --out " + out + " --summary " + TempPath(".") + "/apart.tsv");
  EXPECT_EQ(over.status, 2);
  EXPECT_EQ(over.err, "zenphal-cli: --summary names " + TempPath(".") + "/apart.tsv, which is an input of this "
                      "command; writing it would destroy the input\n");
  EXPECT_EQ(ReadFile(list), "example:5\texample:6\ta\n");
  EXPECT_FALSE(fs::exists(out));

  const Result record = RunCli("batch " + list + " --out " + out + " --summary " + out + "/./a.json");
  EXPECT_EQ(record.status, 2);
  EXPECT_EQ(record.err, "zenphal-cli: --summary and pair 'a' name the same file, " + out +
                            "/./a.json; give each output a file of its own\n");

  // A structure file in the folder, named like a pair's report; and the
  // pair list itself there, named like a pair's document.
  fs::create_directories(out);
  const std::string dbn = ">t\nGGGAAACCC\n(((...)))\n";
  Write("apart/t.txt", dbn);
  const std::string inside = Write("apart/t.tsv", out + "/t.txt\texample:6\tt\n");
  const Result report = RunCli("batch " + inside + " --out " + out + " --reports --format dot-bracket");
  EXPECT_EQ(report.status, 2);
  EXPECT_EQ(report.err, "zenphal-cli: pair 't' names " + out + "/t.txt, which is an input of this command; writing "
                        "it would destroy the input\n");
  EXPECT_EQ(ReadFile(out + "/t.txt"), dbn);
  const std::string listed = Write("apart/b.json", "example:1\texample:2\tb\n");
  const Result document = RunCli("batch " + listed + " --out " + out);
  EXPECT_EQ(document.status, 2);
  EXPECT_NE(document.err.find("pair 'b' names " + out + "/b.json, which is an input"), std::string::npos)
      << document.err;
  EXPECT_EQ(ReadFile(listed), "example:1\texample:2\tb\n");
}

// Members whose names read alike ("s/1", "s_1", "s_1_1") and a name that is
// another's with ".summary" added: every pair keeps files of its own, and the
// next run finds them all done.
TEST(CliBatch, HostileMemberNamesLoseNoPair) {
  const std::string sto = Write("hostile.sto", "# STOCKHOLM 1.0\n"
                                               "s/1        GGGAAACCC\n"
                                               "s_1        GGGAAUCCC\n"
                                               "s_1_1      GGAAAACCC\n"
                                               "a          GGGAAACCA\n"
                                               "a.summary  GCGAAACGC\n"
                                               "#=GC SS_cons <<<...>>>\n"
                                               "//\n");
  const std::string out = Folder("hostile");
  const Result r = RunCli("batch --all-pairs " + sto + " --out " + out);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rows = Summary(out + "/summary.tsv");
  EXPECT_EQ(rows.size(), 10u);
  for (const std::string pair : {"s_1@1~s_1_2", "s_1@1~s_1_1@3", "s_1_1@3~a", "a~a.summary@5", "s_1_2~a"}) {
    EXPECT_EQ(rows.count(pair), 1u) << pair;
  }
  EXPECT_EQ(rows.at("s_1@1~s_1_1@3").at("member2"), "s_1_1");
  size_t records = 0;
  for (const auto& [name, content] : Contents(out)) records += name.ends_with(".summary.json") ? 1 : 0;
  EXPECT_EQ(records, 10u);
  const Result again = RunCli("batch --all-pairs " + sto + " --out " + out);
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.err.find("10 pairs: 10 done before, 0 to compute"), std::string::npos) << again.err;

  // A list names its pairs itself: names whose files would meet are refused.
  const std::string list = Write("hostile.tsv", "example:5\texample:6\ta\nexample:1\texample:2\ta.summary\n");
  const Result named = RunCli("batch " + list + " --out " + Folder("hostile-list"));
  EXPECT_EQ(named.status, 2);
  EXPECT_EQ(named.err, "zenphal-cli: " + list + ": line 2: the pair 'a.summary' would write a.summary.json, a file "
                       "of the pair 'a' of line 1; give the pairs names of their own in a third column\n");
}

// The names batch derives stay in its folder: a symbolic link planted there
// is refused by name, never written through, and the file it names is left
// alone.
TEST(CliBatch, NoLinkInTheOutputFolderIsFollowed) {
  const std::string out = Folder("links");
  fs::create_directories(out);
  const std::string victim = Write("victim.txt", "keep me\n");
  const std::string list = Write("links.tsv", "example:5\texample:6\tp\n");
  for (const std::string name : {"p.json", "p.summary.json", "p.txt", "summary.tsv"}) {
    SCOPED_TRACE(name);
    fs::remove_all(out);
    fs::create_directories(out);
    fs::create_symlink("../victim.txt", out + "/" + name);
    fs::create_symlink("../missing.txt", out + "/" + (name == "p.json" ? "p.txt" : "p.json"));
    const Result r = RunCli("batch " + list + " --out " + out + " --reports");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(": cannot replace: is a symbolic link, which is never followed out of the output folder"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(ReadFile(victim), "keep me\n");
    EXPECT_FALSE(fs::exists(TempPath("missing.txt")));
  }
  // A --summary the user names elsewhere is written as before, through its link.
  fs::remove_all(out);
  fs::create_symlink(victim, TempPath("summary-link.tsv"));
  const Result r = RunCli("batch " + list + " --out " + out + " --summary " + TempPath("summary-link.tsv"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(ReadFile(victim).starts_with("pair\trna1"));
}

// A pair is done only when its record reads back whole, from this input,
// and its files are those the record describes: damage is named and the
// pair computed anew, to the same result.
TEST(CliBatch, ResumeTakesOnlyWholeUneditedPairs) {
  const std::string list = Write("damage.tsv", "example:1\texample:2\tp\nexample:5\texample:6\tq\n"
                                               "example:1\texample:6\tr\nexample:2\texample:5\ts\n"
                                               "example:2\texample:6\tt\n");
  const std::string clean = Folder("undamaged"), out = Folder("damaged");
  ASSERT_EQ(RunCli("batch " + list + " --out " + clean + " --reports").status, 0);
  ASSERT_EQ(RunCli("batch " + list + " --out " + out + " --reports").status, 0);
  const std::string pJson = ReadFile(out + "/p.json");
  std::ofstream(out + "/p.json", std::ios::binary | std::ios::trunc) << pJson.substr(0, pJson.size() / 2);
  std::ofstream(out + "/q.txt", std::ios::trunc).flush();
  std::string record = ReadFile(out + "/r.summary.json");
  record.replace(record.find("\"polygons\": "), 12, "\"polygons\": 1");
  std::ofstream(out + "/r.summary.json", std::ios::binary | std::ios::trunc) << record;
  record = ReadFile(out + "/s.summary.json");
  record.replace(record.find("\"length1\": "), 11, "\"length1\": 1e300, \"x\": ");
  std::ofstream(out + "/s.summary.json", std::ios::binary | std::ios::trunc) << record;
  fs::remove(out + "/t.json");

  const Result r = RunCli("batch " + list + " --out " + out + " --reports");
  ASSERT_EQ(r.status, 0) << r.err;
  for (const std::string note :
       {out + "/p.json: the file is not the one written (it was cut short or edited); the pair p is computed anew",
        out + "/q.txt: the file is not the one written (it was cut short or edited); the pair q is computed anew",
        out + "/r.summary.json: the record does not match its \"check\" (it was edited or damaged); the pair r is",
        out + "/s.summary.json: \"length1\": 1e+300 is not a whole number from 0 to 2147483647; the pair s is",
        out + "/t.json: the file is missing; the pair t is computed anew",
        std::string("5 pairs: 0 done before, 5 to compute")}) {
    EXPECT_NE(r.err.find("zenphal-cli: batch: " + note), std::string::npos) << note << "\n" << r.err;
  }
  for (const std::string pair : {"p", "q", "r", "s", "t"}) {
    EXPECT_EQ(ReadFile(out + "/" + pair + ".json"), ReadFile(clean + "/" + pair + ".json")) << pair;
    EXPECT_EQ(ReadFile(out + "/" + pair + ".txt"), ReadFile(clean + "/" + pair + ".txt")) << pair;
  }
  const auto rows = Summary(out + "/summary.tsv");
  const auto cleanRows = Summary(clean + "/summary.tsv");
  ASSERT_EQ(rows.size(), 5u);
  for (const auto& [pair, row] : rows) {
    auto a = row, b = cleanRows.at(pair);
    a.erase("seconds");
    b.erase("seconds");
    EXPECT_EQ(a, b) << pair;
  }
}

// Two runs on one folder at once: runs of other settings, or of the same
// pairs, are refused with the folder's name; shards of one run share it.
TEST(CliBatch, ASecondRunOnTheFolderAtOnceIsRefused) {
  const std::string out = Folder("locked");
  const std::vector<std::string> first = {"batch", "--all-pairs", kTrna2, "--mismatch", "0,6", "--gap", "0,6",
                                          "--out", out, "-q", "--shard", "1/2"};
  const pid_t pid = Spawn(first);
  // Stopped while it holds its lock: every run below meets a live run.
  std::string held;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (held.empty() && std::chrono::steady_clock::now() < deadline) {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(out, ignored)) {
      const std::string name = entry.path().filename().string();
      if (!name.ends_with("-1-of-2.lock")) continue;
      kill(pid, SIGSTOP);
      int status = 0;
      waitpid(pid, &status, WUNTRACED);
      // Its own lock held, and the gate to the folder's locks free.
      const auto busy = [](const std::string& path) {
        const int fd = open(path.c_str(), O_RDONLY);
        const bool locked = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0;
        if (fd >= 0) close(fd);
        return locked;
      };
      if (busy(entry.path().string()) && !busy(out + "/.zenphal-batch.lock")) {
        held = name;
      } else {
        kill(pid, SIGCONT);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_FALSE(held.empty()) << "the first run was not seen holding its lock";
  const std::string tail = "--out " + out + " --mismatch 0,6 --gap 0,6 -q";
  const Result same = RunCli("batch --all-pairs " + kTrna2 + " --shard 1/2 " + tail);
  EXPECT_EQ(same.status, 2);
  EXPECT_EQ(same.err, "zenphal-cli: " + out + ": another zenphal-cli batch is running on this folder with the same "
                      "settings, shard 1/2 (it holds " + held + "); wait for it to end, or give another --out folder\n");
  const Result other = RunCli("batch --all-pairs " + kTrna2 + " --out " + out);
  EXPECT_EQ(other.status, 2);
  EXPECT_TRUE(other.err.starts_with("zenphal-cli: " + out + ": another zenphal-cli batch is running on this folder "
                                    "with other scores, another point or other shards"))
      << other.err;
  const Result whole = RunCli("batch --all-pairs " + kTrna2 + " " + tail);
  EXPECT_EQ(whole.status, 2);
  // The other shard of the same run shares the folder.
  const Result shard = RunCli("batch --all-pairs " + kTrna2 + " --shard 2/2 " + tail);
  EXPECT_EQ(shard.status, 0) << shard.err;
  kill(pid, SIGCONT);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Both shards are done and their locks gone; a lock left by a killed run
  // holds nobody back.
  Write("locked/.zenphal-batch-0123456789abcdef-1-of-1.lock", "");
  const Result after = RunCli("batch --all-pairs " + kTrna2 + " --out " + out + " --mismatch 0,6 --gap 0,6");
  ASSERT_EQ(after.status, 0) << after.err;
  EXPECT_NE(after.err.find("10 pairs: 10 done before, 0 to compute"), std::string::npos) << after.err;
  for (const auto& [name, content] : Contents(out)) EXPECT_FALSE(name.ends_with("-of-1.lock")) << name;
}

// Killed at random moments, its files damaged in between, and run again:
// fifty times over, and the folder ends as one uninterrupted run leaves it.
TEST(CliBatch, FiftyKillsWithDamageInBetweenEndAsOneRun) {
  const std::string list = Write("cycles.tsv", "example:1\texample:2\nexample:5\texample:6\nexample:1\texample:6\n"
                                               "example:2\texample:5\nexample:2\texample:6\nexample:6\texample:1\n");
  const std::string clean = Folder("cycles-clean"), out = Folder("cycles");
  const std::vector<std::string> args = {"batch", list, "--reports", "--jobs", "2", "--out"};
  const std::string command = "batch " + list + " --reports --jobs 2 --out ";
  ASSERT_EQ(RunCli(command + clean).status, 0);
  const std::map<std::string, std::string> expected = Contents(clean);
  const std::set<std::string> outside = [&] {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(zenphal::testing::ScratchDirectory())) names.insert(entry.path().string());
    return names;
  }();

  std::mt19937 random(22);  // the same moments and damage every time
  int killed = 0;
  for (int cycle = 0; cycle < 50; ++cycle) {
    std::vector<std::string> run = args;
    run.push_back(out);
    const pid_t pid = Spawn(run);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 300000)(random)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    killed += WIFSIGNALED(status) ? 1 : 0;
    // Damage one file of the folder: cut short, emptied, edited, removed,
    // or a temporary of the writer left behind.
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(out, ignored)) {
      const std::string name = entry.path().filename().string();
      if (name.ends_with(".json") || name.ends_with(".txt")) names.push_back(name);
    }
    if (names.empty()) continue;
    std::sort(names.begin(), names.end());
    const std::string path = out + "/" + names[std::uniform_int_distribution<size_t>(0, names.size() - 1)(random)];
    const std::string bytes = ReadFile(path);
    switch (std::uniform_int_distribution<int>(0, 4)(random)) {
      case 0: std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 3); break;
      case 1: std::ofstream(path, std::ios::binary | std::ios::trunc).flush(); break;
      case 2: {
        std::string edited = bytes;
        const size_t digit = edited.find_first_of("123456789");
        if (digit != std::string::npos) edited[digit] = edited[digit] == '9' ? '1' : static_cast<char>(edited[digit] + 1);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << edited;
        break;
      }
      case 3: fs::remove(path, ignored); break;
      default: Write(fs::path(path).parent_path().filename().string() + "/.x.json.zenphal-AbC123", "left");
    }
  }
  RecordProperty("killed", killed);  // the others ended before their moment came

  const Result last = RunCli(command + out);
  ASSERT_EQ(last.status, 0) << last.err;
  const std::map<std::string, std::string> got = Contents(out);
  std::set<std::string> expectedNames, gotNames;
  for (const auto& [name, bytes] : expected) expectedNames.insert(name);
  for (const auto& [name, bytes] : got) gotNames.insert(name);
  EXPECT_EQ(gotNames, expectedNames);  // no temporary or lock of a killed run is left
  for (const auto& [name, bytes] : expected) {
    if (name.ends_with(".summary.json") || name == "summary.tsv") continue;  // they hold the time taken
    EXPECT_EQ(got.count(name) ? got.at(name) : "", bytes) << name;
  }
  const auto rows = Summary(out + "/summary.tsv");
  const auto cleanRows = Summary(clean + "/summary.tsv");
  ASSERT_EQ(rows.size(), cleanRows.size());
  for (const auto& [pair, row] : rows) {
    auto a = row, b = cleanRows.at(pair);
    a.erase("seconds");
    b.erase("seconds");
    EXPECT_EQ(a, b) << pair;
  }
  // Nothing outside the folder changed.
  std::set<std::string> now;
  for (const auto& entry : fs::directory_iterator(zenphal::testing::ScratchDirectory())) now.insert(entry.path().string());
  now.erase(TempPath("stderr"));
  std::set<std::string> before = outside;
  before.erase(TempPath("stderr"));
  before.insert(out);
  EXPECT_EQ(now, before);
}


// The line ends asked for hold for every report in the folder, those of
// earlier runs too: a report written with the others is rewritten (its
// record's digest with it), never taken as done as it is.
TEST(CliBatch, EveryReportHasTheLineEndsOfTheLastRun) {
  const std::string list = Write("ends.tsv", "example:1\texample:2\ta\nexample:5\texample:6\tb\n");
  const std::string crlf = Folder("ends-crlf"), lf = Folder("ends-lf"), out = Folder("ends");
  ASSERT_EQ(RunCli("batch " + list + " --out " + crlf + " --reports -q").status, 0);
  ASSERT_EQ(RunCli("batch " + list + " --out " + lf + " --reports -q --line-ends lf").status, 0);
  const auto reportsAre = [&](const std::string& like) {
    for (const std::string pair : {"a", "b"}) {
      EXPECT_EQ(ReadFile(out + "/" + pair + ".txt"), ReadFile(like + "/" + pair + ".txt")) << pair << " as in " << like;
    }
  };
  for (const std::string pair : {"a", "b"}) {
    const std::string report = ReadFile(lf + "/" + pair + ".txt");
    EXPECT_EQ(report.find('\r'), std::string::npos);
    EXPECT_NE(ReadFile(crlf + "/" + pair + ".txt").find("\r\n"), std::string::npos);
  }

  ASSERT_EQ(RunCli("batch " + list + " --out " + out + " --reports -q --line-ends lf").status, 0);
  // Nothing to compute, yet not done as asked.
  Result r = RunCli("batch " + list + " --out " + out + " --reports --list");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "pair\trna1\trna2\tstate\na\texample:1\texample:2\tto do\nb\texample:5\texample:6\tto do\n");
  r = RunCli("batch " + list + " --out " + out + " --reports");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("zenphal-cli: batch: " + out + "/a.txt: the report's lines do not end with CR LF as asked; "
                       "it is rewritten"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("2 pairs: 2 done before, 0 to compute"), std::string::npos) << r.err;
  reportsAre(crlf);
  // The records hold the new digests: the next run takes both as done.
  r = RunCli("batch " + list + " --out " + out + " --reports");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("rewritten"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("2 pairs: 2 done before, 0 to compute"), std::string::npos) << r.err;

  // One pair rewritten, the other computed: one kind of line end.
  fs::remove(out + "/b.summary.json");
  r = RunCli("batch " + list + " --out " + out + " --reports --line-ends lf");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("1 done before, 1 to compute"), std::string::npos) << r.err;
  reportsAre(lf);
  fs::remove(out + "/a.json");
  r = RunCli("batch " + list + " --out " + out + " --reports -q");
  ASSERT_EQ(r.status, 0) << r.err;
  reportsAre(crlf);
  r = RunCli("batch " + list + " --out " + out + " --reports --line-ends crlf");
  EXPECT_NE(r.err.find("2 pairs: 2 done before, 0 to compute"), std::string::npos) << r.err;
  const auto rows = Summary(out + "/summary.tsv"), cleanRows = Summary(crlf + "/summary.tsv");
  ASSERT_EQ(rows.size(), 2u);
  for (const auto& [pair, row] : rows) {
    auto a = row, b = cleanRows.at(pair);
    a.erase("seconds");
    b.erase("seconds");
    EXPECT_EQ(a, b) << pair;
  }
}

// --summary is checked against the files of every pair, those of the other
// shards too, and never names a lock or temporary of the folder's own.
TEST(CliBatch, SummaryIsNoFileOfAnotherShardNorOfTheFolder) {
  const std::string list = Write("shards.tsv", "example:1\texample:2\ta\nexample:5\texample:6\tb\n");
  const std::string out = Folder("summary-names");
  for (const std::string file : {"b.json", "b.summary.json"}) {
    const Result r = RunCli("batch " + list + " --out " + out + " --shard 1/2 --summary " + out + "/" + file);
    EXPECT_EQ(r.status, 2) << file;
    EXPECT_EQ(r.err, "zenphal-cli: --summary and pair 'b' (of another shard) name the same file, " + out + "/" + file +
                         "; give each output a file of its own\n");
  }
  // Shard 2 done first: the other shard's run leaves its files alone.
  ASSERT_EQ(RunCli("batch " + list + " --out " + out + " --shard 2/2 -q").status, 0);
  const std::string bJson = ReadFile(out + "/b.json");
  EXPECT_EQ(RunCli("batch " + list + " --out " + out + " --shard 1/2 --summary " + out + "/b.json").status, 2);
  EXPECT_EQ(ReadFile(out + "/b.json"), bJson);
  // The report only when reports are written.
  EXPECT_EQ(RunCli("batch " + list + " --out " + out + " --shard 1/2 --reports --summary " + out + "/b.txt").status, 2);

  fs::create_symlink(out + "/.zenphal-batch.lock", TempPath("lock-link"));
  for (const std::string summary : {out + "/.zenphal-batch.lock", out + "/../summary-names/.zenphal-batch-1.lock",
                                    out + "/.table.tsv.zenphal-aB3dE9", TempPath("lock-link")}) {
    const std::string lock = ReadFile(out + "/.zenphal-batch.lock");
    const Result r = RunCli("batch " + list + " --out " + out + " --summary " + summary);
    EXPECT_EQ(r.status, 2) << summary;
    EXPECT_EQ(r.err, "zenphal-cli: --summary names " + summary + ", a name batch keeps for its own files in " + out +
                         " (its locks and temporaries); give the summary table another name\n");
    EXPECT_EQ(ReadFile(out + "/.zenphal-batch.lock"), lock);
  }
  fs::remove(TempPath("lock-link"));
  // Such names elsewhere are the user's to take.
  EXPECT_EQ(RunCli("batch " + list + " --out " + out + " -q --summary " + TempPath(".zenphal-batch.lock")).status, 0);
  fs::remove(TempPath(".zenphal-batch.lock"));
}

// Damage found in the folder is a warning: shown with -q, not with -qq. A
// pair that may be incomplete is warned of with the decomposition's own
// reason, as decompose gives it.
TEST(CliBatch, WarningsFollowTheQuietLevel) {
  const std::string list = Write("quiet.tsv", "example:1\texample:2\ta\n");
  const std::string out = Folder("quiet");
  ASSERT_EQ(RunCli("batch " + list + " --out " + out + " -q").status, 0);
  for (const std::string quiet : {"-q", "-qq"}) {
    std::ofstream(out + "/a.json", std::ios::binary | std::ios::trunc) << "{";
    const Result r = RunCli("batch " + list + " --out " + out + " " + quiet);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, quiet == "-q" ? "zenphal-cli: batch: " + out + "/a.json: the file is not the one written (it was "
                                     "cut short or edited); the pair a is computed anew\n"
                                   : "")
        << quiet;
  }

  // A pair whose search hits a loop bound (0.2 s).
  const std::string scores = " --match 2 --mismatch 0,5 --gap 0,5";
  const Result alone = RunCli("decompose example:5 example:6 -q" + scores);
  ASSERT_EQ(alone.status, 0) << alone.err;
  const std::string hard = Write("hard.tsv", "example:5\texample:6\th\n");
  for (const std::string quiet : {"-q", "-qq"}) {
    const Result r = RunCli("batch " + hard + " --out " + Folder("quiet-hard") + " " + quiet + scores);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string prefix = "zenphal-cli: warning: ";
    EXPECT_EQ(r.err, quiet == "-qq" || alone.err.empty() ? "" : prefix + "h: " + alone.err.substr(prefix.size()))
        << quiet;
  }
}

}  // namespace
