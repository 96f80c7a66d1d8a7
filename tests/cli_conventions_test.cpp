// zenphal-cli and zenphal as scripts and shells expect programs to behave:
// a structure from standard input, LF line ends on request, quiet levels,
// the version, and the desktop program's --help and --version.
#include <gtest/gtest.h>

#include <fstream>

#include <string>

#include "cli_support.h"
#include "output/version.h"

namespace {

using zenphal::testing::ReadFile;
using zenphal::testing::RunCli;
using zenphal::testing::RunCommand;
using zenphal::testing::TempPath;
using Result = zenphal::testing::CliResult;

const std::string kExamples = ZENPHAL_EXAMPLES_DIR;

std::string WithoutCr(std::string text) {
  std::erase(text, '\r');
  return text;
}

TEST(CliStandardInput, ADashReadsTheStructureFromStandardInput) {
  const Result file = RunCli("align " + kExamples + "/yeast-trna.dbn example:6 --at 1,1");
  ASSERT_EQ(file.status, 0) << file.err;
  // As the first or the second operand, and with a selector.
  const Result first = RunCli("align - example:6 --at 1,1 < " + kExamples + "/yeast-trna.dbn");
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, file.out);
  const Result second = RunCli("align example:6 - --at 1,1 --json < " + kExamples + "/yeast-trna.dbn");
  const Result secondFile = RunCli("align example:6 " + kExamples + "/yeast-trna.dbn --at 1,1 --json");
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.out, secondFile.out);
  // "-#K" looks like an option: after "--" it is an operand.
  const Result picked = RunCli("decompose -q -- -#2 example:5 < " + kExamples + "/trnas.ct");
  const Result pickedFile = RunCli("decompose " + kExamples + "/trnas.ct#2 example:5 -q");
  EXPECT_EQ(picked.status, 0) << picked.err;
  EXPECT_EQ(picked.out, pickedFile.out);
  // Through a pipe as well as from a file.
  const Result piped = RunCommand("cat " + kExamples + "/yeast-trna.dbn | " + ZENPHAL_CLI +
                                      " align - example:6 --at 1,1 2>" + TempPath("stderr"),
                                  TempPath("stderr"));
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, file.out);
}

TEST(CliStandardInput, OneOperandAtMostAndBadTextIsNamed) {
  const Result both = RunCli("align - - --at 1,1 < " + kExamples + "/yeast-trna.dbn");
  EXPECT_EQ(both.status, 2);
  EXPECT_EQ(both.err, "zenphal-cli: RNA1 and RNA2 both read standard input ('-'); one of them at most can\n");
  EXPECT_TRUE(both.out.empty());
  const Result empty = RunCli("align - example:1 --at 1,1 < /dev/null");
  EXPECT_EQ(empty.status, 2);
  EXPECT_TRUE(empty.err.starts_with("zenphal-cli: -: ")) << empty.err;
  // A pair list has no standard input: '-' there is a file name as before.
  const Result batch = RunCli("batch --out " + TempPath("batch") + " - < /dev/null");
  EXPECT_EQ(batch.status, 2);
  EXPECT_TRUE(batch.err.starts_with("zenphal-cli: -: cannot open")) << batch.err;
}

TEST(CliLineEnds, LfOnRequestCrLfByDefaultEveryLineEnded) {
  const Result crlf = RunCli("align example:5 example:6 --at 1,1");
  ASSERT_EQ(crlf.status, 0) << crlf.err;
  EXPECT_TRUE(crlf.out.ends_with("|\r\n"));
  EXPECT_EQ(crlf.out, RunCli("align example:5 example:6 --at 1,1 --line-ends crlf").out);
  const Result lf = RunCli("align example:5 example:6 --at 1,1 --line-ends lf");
  ASSERT_EQ(lf.status, 0) << lf.err;
  EXPECT_EQ(lf.out, WithoutCr(crlf.out));
  EXPECT_NE(lf.out.find("\nThe optimal alignment is:\n"), std::string::npos);

  const Result report = RunCli("decompose example:5 example:6 -q");
  const Result reportLf = RunCli("decompose example:5 example:6 -q --line-ends lf --report " + TempPath("r.txt"));
  ASSERT_EQ(reportLf.status, 0) << reportLf.err;
  EXPECT_NE(report.out.find("\r\n"), std::string::npos);
  EXPECT_EQ(ReadFile(TempPath("r.txt")), WithoutCr(report.out));
  // JSON is not a report: its lines stay as they are.
  EXPECT_EQ(RunCli("align example:5 example:6 --at 1,1 --json --line-ends lf").out,
            RunCli("align example:5 example:6 --at 1,1 --json").out);

  const Result bad = RunCli("align example:5 example:6 --at 1,1 --line-ends cr");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("--line-ends"), std::string::npos) << bad.err;
}

TEST(CliQuiet, QSilencesNotesAndProgressNotErrors) {
  // trnas.ct holds several structures: reading it without #K notes so.
  const std::string twoStructures = kExamples + "/trnas.ct";
  const Result noted = RunCli("align " + twoStructures + " example:6 --at 1,1");
  ASSERT_EQ(noted.status, 0) << noted.err;
  EXPECT_NE(noted.err.find("structures; using the first"), std::string::npos) << noted.err;
  for (const std::string quiet : {"-q", "--quiet", "-qq", "-q -q"}) {
    const Result align = RunCli("align " + twoStructures + " example:6 --at 1,1 " + quiet);
    EXPECT_EQ(align.status, 0) << align.err;
    EXPECT_EQ(align.err, "") << quiet;
    EXPECT_EQ(align.out, noted.out);
    const Result decompose = RunCli("decompose " + twoStructures + " example:6 " + quiet);
    EXPECT_EQ(decompose.err, "") << quiet;
  }
  const Result batch = RunCli("batch --all-pairs " + kExamples + "/trnas.sto --members 1,2 -q --out " +
                              TempPath("quiet-batch"));
  EXPECT_EQ(batch.status, 0) << batch.err;
  EXPECT_EQ(batch.err, "");
  // Errors are told however quiet.
  const Result error = RunCli("align example:1 /nonexistent --at 1,1 -qq");
  EXPECT_EQ(error.status, 2);
  EXPECT_EQ(error.err, "zenphal-cli: /nonexistent: cannot open: No such file or directory\n");
}

// Example 4 writes T where example 5 writes U: a warning, which -q keeps
// and -qq silences, in align, decompose and batch alike.
TEST(CliQuiet, QQSilencesWarningsQKeepsThem) {
  for (const std::string command : {"align example:4 example:5 --at 1,1", "decompose example:4 example:5"}) {
    const Result warned = RunCli(command + " -q");
    EXPECT_NE(warned.err.find("zenphal-cli: warning: example:4 has T"), std::string::npos) << command;
    const Result silent = RunCli(command + " -qq");
    EXPECT_EQ(silent.status, 0) << silent.err;
    EXPECT_EQ(silent.err, "") << command;
    EXPECT_EQ(silent.out, warned.out);
  }
  const std::string list = TempPath("qq-pairs.tsv");
  {
    std::ofstream(list) << "example:4\texample:5\tp\n";
  }
  const Result warned = RunCli("batch " + list + " -q --out " + TempPath("qq-warned"));
  EXPECT_NE(warned.err.find("zenphal-cli: warning: example:4 has T"), std::string::npos) << warned.err;
  const Result silent = RunCli("batch " + list + " -qq --out " + TempPath("qq-silent"));
  EXPECT_EQ(silent.status, 0) << silent.err;
  EXPECT_EQ(silent.err, "");
}

TEST(CliVersion, VAndVersionPrintTheProjectVersion) {
  for (const char* flag : {"-V", "--version"}) {
    const Result r = RunCli(flag);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "zenphal-cli " ZENPHAL_VERSION "\n");
  }
}

#ifdef ZENPHAL_APP
// No display and no platform: the answers come before any window.
Result RunApp(const std::string& args) {
  return RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb " + std::string(ZENPHAL_APP) + " " +
                        args + " 2>" + TempPath("stderr"),
                    TempPath("stderr"));
}

TEST(AppInformationOptions, HelpAndVersionOnStdoutWithoutADisplay) {
  for (const char* flag : {"--help", "-h"}) {
    const Result help = RunApp(flag);
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_TRUE(help.out.starts_with("Usage: zenphal [OPTION]... [FILE]\n")) << help.out;
    EXPECT_TRUE(help.err.empty()) << help.err;
  }
  for (const char* flag : {"--version", "-V"}) {
    const Result version = RunApp(flag);
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out, "zenphal " ZENPHAL_VERSION "\n");
  }
  // After "--" it is a file name again, which needs the display.
  EXPECT_NE(RunApp("-- --help").status, 0);
  // A full standard output is an error, not a success.
  EXPECT_EQ(RunCommand(std::string(ZENPHAL_APP) + " --help >/dev/full 2>" + TempPath("stderr"), TempPath("stderr"))
                .status,
            2);
}
#endif

}  // namespace
