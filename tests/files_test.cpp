// Reading inputs and writing outputs: the bounded reader refuses what is not
// a regular file, and every write is all or nothing.
#include <fcntl.h>
#include <sys/file.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "formats/input_file.h"
#include "output/file_writer.h"

namespace zenphal {
namespace {

namespace fs = std::filesystem;

// Fixture that gives each test an empty folder under the test temporary directory and deletes it
// afterwards; counting that folder's entries is how the tests see leftover temporaries.
class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes running at the same time apart, and
    // remove_all clears what a crashed earlier run may have left before the folder is made again.
    dir_ = fs::path(::testing::TempDir()) / ("zenphal_files_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Names containing slashes give nested paths that need not exist, which the failure tests rely
  // on.
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // Binary mode keeps NUL and CR bytes intact; a file that cannot be opened reads as an empty
  // string.
  static std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The unnamed stream is closed at the end of the statement, so the content is on disk before the
  // next line runs.
  static void Put(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
  }
  // The names in the folder, to see that no temporary is left behind.
  size_t Entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {})); }

  fs::path dir_;
};

// Returns the kind carried by the FileReadError that ReadInputFile throws; a successful read is
// recorded as a test failure, and the kOpenFailed return only gives the function a value.
FileReadError::Kind KindOf(const std::string& path) {
  try {
    ReadInputFile(path);
  } catch (const FileReadError& e) {
    return e.kind;
  }
  ADD_FAILURE() << path << " was read";
  return FileReadError::Kind::kOpenFailed;
}

TEST_F(Files, ReaderReadsRegularFilesAndRefusesTheRest) {
  // The literal is built with an explicit length of 5 so the NUL survives, and the read must
  // return those bytes unchanged: no stopping at NUL and no CR LF translation.
  Put(Path("a.txt"), std::string("x\0y\r\n", 5));
  EXPECT_EQ(ReadInputFile(Path("a.txt")), std::string("x\0y\r\n", 5));
  EXPECT_EQ(KindOf(Path("missing")), FileReadError::Kind::kNotFound);
  // A path beneath a missing folder reports the same kind as a missing file.
  EXPECT_EQ(KindOf(Path("missing/deeper")), FileReadError::Kind::kNotFound);
  EXPECT_EQ(KindOf(dir_.string()), FileReadError::Kind::kDirectory);
  // A character device opens without error, so it is refused by its file type, not by a failed
  // open.
  EXPECT_EQ(KindOf("/dev/zero"), FileReadError::Kind::kNotRegular);
  // A FIFO without a writer would block a plain open for good.
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  // The test only finishes if the type is checked without blocking on the FIFO, and it is reported
  // with the same kind as the device.
  EXPECT_EQ(KindOf(Path("fifo")), FileReadError::Kind::kNotRegular);
  try {
    ReadInputFile(Path("missing"));
  } catch (const FileReadError& e) {
    // The message is the path, then "cannot open", then the system's text for the missing-file
    // error.
    EXPECT_EQ(std::string(e.what()), Path("missing") + ": cannot open: No such file or directory");
  }
}

TEST_F(Files, ReaderRefusesFilesOverTheCap) {
  const std::string big = Path("big");
  {
    std::ofstream out(big, std::ios::binary);
    // Seeking to kMaxInputBytes and writing one byte makes a sparse file one byte over the cap
    // without writing its contents.
    out.seekp(static_cast<std::streamoff>(kMaxInputBytes));
    out.put('x');
  }
  EXPECT_EQ(KindOf(big), FileReadError::Kind::kTooLarge);
}

TEST_F(Files, WriterCreatesAndReplacesKeepingPermissions) {
  const std::string path = Path("out.txt");
  WriteFileAtomically(path, "first");
  EXPECT_EQ(Content(path), "first");
  // The mode is changed between the two writes, so the second write has to carry the existing
  // file's permissions over to the replacement.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  WriteFileAtomically(path, "second");
  EXPECT_EQ(Content(path), "second");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  // Only out.txt is left, so no temporary from either write remains.
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(Files, WriterWritesThroughASymbolicLink) {
  const std::string target = Path("target.txt");
  Put(target, "old");
  fs::create_symlink(target, Path("link.txt"));
  // Replacing link.txt itself would leave a regular file there and "old" in the target; the checks
  // need the link kept and the target rewritten.
  WriteFileAtomically(Path("link.txt"), "new");
  EXPECT_TRUE(fs::is_symlink(Path("link.txt")));
  EXPECT_EQ(Content(target), "new");
}

TEST_F(Files, WriterFailuresNameTheFileAndLeaveNothing) {
  try {
    WriteFileAtomically(Path("no/such/folder/x.txt"), "data");
    FAIL();
  } catch (const WriteError& e) {
    // For a missing folder the message names the requested path with "cannot create".
    EXPECT_EQ(std::string(e.what()), Path("no/such/folder/x.txt") + ": cannot create: No such file or directory");
  }
  EXPECT_THROW(WriteFileAtomically(dir_.string(), "data"), WriteError);
  EXPECT_THROW(WriteFileAtomically("", "data"), WriteError);
  // None of the three failed writes leaves anything behind in the folder.
  EXPECT_EQ(Entries(), 0u);
}

TEST_F(Files, AFullDiskLeavesTheOldFile) {
  const std::string path = Path("report.txt");
  Put(path, "the old report");
  // /dev/full as the folder's stand-in is not possible; a file size limit
  // makes the write fail the same way (SIGXFSZ ignored: the write returns
  // EFBIG).
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // The previous handler is kept so it can be restored once the write has failed.
  const auto previous = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit is lowered, to 4096 bytes, far below the 100000 bytes written next.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool failed = false;
  try {
    WriteFileAtomically(path, std::string(100000, 'n'));
  } catch (const WriteError& e) {
    failed = true;
    EXPECT_NE(std::string(e.what()).find(path + ": cannot write: "), std::string::npos) << e.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, previous);
  EXPECT_TRUE(failed);
  EXPECT_EQ(Content(path), "the old report");
  // The single entry is report.txt: the failed temporary was removed and the old content survives.
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(Files, AnOutputSetIsAllOrNothing) {
  Put(Path("a"), "old a");
  Put(Path("b"), "old b");
  {
    OutputSet set;
    set.Stage(Path("a"), "new a");
    set.Stage(Path("b"), "new b");
    // Stage reports the missing folder at once, before any Commit.
    EXPECT_THROW(set.Stage(Path("missing/c"), "c"), WriteError);
  }  // not committed: every temporary goes
  EXPECT_EQ(Content(Path("a")), "old a");
  EXPECT_EQ(Content(Path("b")), "old b");
  // Only a and b remain, so destroying the uncommitted set removed both staged temporaries.
  EXPECT_EQ(Entries(), 2u);

  OutputSet set;
  set.Stage(Path("a"), "new a");
  set.Stage(Path("c"), "new c");
  // Commit replaces the existing a and creates c, so a, b and c make three entries.
  set.Commit();
  EXPECT_EQ(Content(Path("a")), "new a");
  EXPECT_EQ(Content(Path("c")), "new c");
  EXPECT_EQ(Entries(), 3u);
}

TEST_F(Files, CheckCanWriteFailsAsAWriteWouldAndLeavesNothing) {
  EXPECT_NO_THROW(CheckCanWrite(Path("fine.txt")));
  // The check succeeds without creating the file it was asked about.
  EXPECT_FALSE(fs::exists(Path("fine.txt")));
  EXPECT_THROW(CheckCanWrite(Path("gone/x")), WriteError);
  EXPECT_EQ(Entries(), 0u);
}

// Names a program derives in a folder of its own never lead out of it: a
// symbolic link there is refused, and the file it names is left alone.
TEST_F(Files, OwnNamesRefuseLinksAndNonRegularFiles) {
  Put(Path("outside.txt"), "keep");
  fs::create_directories(Path("own"));
  // Three cases follow: p.json links to a file outside own, q.json is a dangling link and d.json
  // is a directory.
  fs::create_symlink("../outside.txt", Path("own/p.json"));
  fs::create_symlink("../nowhere.txt", Path("own/q.json"));
  fs::create_directories(Path("own/d.json"));
  for (const std::string name : {"own/p.json", "own/q.json", "own/d.json"}) {
    EXPECT_THROW(WriteFileAtomically(Path(name), "new", LinkPolicy::kRefuse), WriteError) << name;
    EXPECT_THROW(CheckOwnTarget(Path(name)), WriteError) << name;
  }
  try {
    WriteFileAtomically(Path("own/p.json"), "new", LinkPolicy::kRefuse);
  } catch (const WriteError& e) {
    EXPECT_EQ(std::string(e.what()), Path("own/p.json") + ": cannot replace: is a symbolic link, which is never "
                                                          "followed out of the output folder; remove it, or give "
                                                          "another folder");
  }
  EXPECT_EQ(Content(Path("outside.txt")), "keep");
  // The dangling link's target is not created by a refused write.
  EXPECT_FALSE(fs::exists(Path("nowhere.txt")));
  // The three entries are the two links and the directory.
  EXPECT_EQ(std::distance(fs::directory_iterator(Path("own")), {}), 3);  // no temporary left
  // A plain file is replaced as always.
  WriteFileAtomically(Path("own/r.json"), "one", LinkPolicy::kRefuse);
  WriteFileAtomically(Path("own/r.json"), "two", LinkPolicy::kRefuse);
  EXPECT_EQ(Content(Path("own/r.json")), "two");
  // Identities: one file by any spelling or hard link; missing files by path.
  fs::create_hard_link(Path("own/r.json"), Path("r-too.json"));
  EXPECT_EQ(FileIdentity(Path("own/../own/r.json")), FileIdentity(Path("r-too.json")));
  // s.json does not exist, so its identity comes from the path with "." removed.
  EXPECT_EQ(FileIdentity(Path("own/./s.json")), FileIdentity(Path("own/s.json")));
  EXPECT_NE(FileIdentity(Path("own/s.json")), FileIdentity(Path("own/r.json")));
}

// A lock is held until its object goes, and conflicts as flock's do.
TEST_F(Files, FileLocksExcludeAndShareAsAsked) {
  const std::string path = Path("folder.lock");
  // With false as the last argument a conflicting Take returns an empty handle at once; the test
  // would hang if it waited.
  auto shared = FileLock::Take(path, FileLock::Mode::kShared, false);
  ASSERT_TRUE(shared);
  // A second shared lock succeeds while the first is held, and its temporary handle releases it at
  // the end of the statement.
  EXPECT_TRUE(FileLock::Take(path, FileLock::Mode::kShared, false));
  EXPECT_FALSE(FileLock::Take(path, FileLock::Mode::kExclusive, false));
  // Releasing the shared lock is what lets the exclusive one be taken.
  shared.reset();
  auto exclusive = FileLock::Take(path, FileLock::Mode::kExclusive, false);
  ASSERT_TRUE(exclusive);
  EXPECT_FALSE(FileLock::Take(path, FileLock::Mode::kShared, false));
  // Remove deletes the lock file while the lock is still held.
  exclusive->Remove();
  EXPECT_FALSE(fs::exists(path));
  exclusive.reset();
  fs::create_symlink("elsewhere.lock", Path("link.lock"));
  // The lock path is a link to a missing file; Take refuses it, and the next check shows the
  // link's target is not created.
  EXPECT_THROW(FileLock::Take(Path("link.lock"), FileLock::Mode::kExclusive, false), WriteError);
  EXPECT_FALSE(fs::exists(Path("elsewhere.lock")));
}

}  // namespace
}  // namespace zenphal
