#pragma once
// Every file the programs write goes through here: a temporary file in the
// target's folder, every write, the sync and the close checked, then a rename
// over the target. On any failure the old file is untouched, the temporary
// is gone, and the error names the file and the reason.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zenphal {

// "PATH: cannot create: No such file or directory", "PATH: cannot write: No
// space left on device", ...
class WriteError : public std::runtime_error {
 public:
  WriteError(std::string path, std::string what, std::string reason);
  std::string path;    // the target, as given
  std::string reason;  // the system's words
};

// What a write does with a target that is a symbolic link or not a regular
// file.
enum class LinkPolicy {
  // Files the user names: a symbolic link is written through (the file it
  // names is replaced), and a target that exists and is not a regular file
  // (/dev/null, /dev/stdout, a FIFO) is written to directly, never replaced.
  kFollow,
  // Names a program derives itself inside a folder of its own, which must
  // never leave it: a target that exists and is not a regular file (a
  // symbolic link above all) is refused with WriteError, and the file is
  // only ever created or renamed within that folder.
  kRefuse,
};

// Replaces (or creates) the file at path with bytes, atomically, treating a
// symbolic link as links says. A new file gets the permissions the
// process's umask allows; a replaced one keeps its own. Throws WriteError.
void WriteFileAtomically(const std::string& path, std::string_view bytes, LinkPolicy links = LinkPolicy::kFollow);

// Several files that belong together, written all or nothing: each is
// written in full to its temporary first (Stage), and only when all are
// there do they replace their targets (Commit). Signals that end the
// program are held back while the targets are replaced, so an interrupt
// leaves either every old file or every new one. Destroying the set before
// Commit removes the temporaries and leaves every target as it was.
class OutputSet {
 public:
  OutputSet() = default;
  OutputSet(const OutputSet&) = delete;
  OutputSet& operator=(const OutputSet&) = delete;
  ~OutputSet();

  // Writes bytes to a temporary beside path. Throws WriteError (and keeps
  // nothing of this file) on failure.
  void Stage(const std::string& path, std::string_view bytes, LinkPolicy links = LinkPolicy::kFollow);
  // Replaces every target by its staged file. Throws WriteError when a
  // target cannot be replaced; the targets replaced before it are then put
  // back as they were.
  void Commit();

 private:
  // Renames the staged temporaries over their targets, all or none.
  void ReplaceFiles();
  struct Staged {
    std::string path;       // as given, for messages
    std::string target;     // symbolic links resolved
    std::string temporary;  // empty for a target that is not a regular file
    std::string bytes;      // what such a target gets, written at Commit
  };
  std::vector<Staged> staged_;
};

// Fails as Stage would for a target that cannot be written (a missing
// folder, no permission, a directory in the way), without writing it: for
// checking every output before long work. Creates and removes a temporary.
void CheckCanWrite(const std::string& path, LinkPolicy links = LinkPolicy::kFollow);

// The file a write of path with LinkPolicy::kFollow replaces: a symbolic
// link's file (absolute, its folders canonical) rather than the link itself,
// even when that file does not exist yet; path itself when it is no link.
std::string WriteTarget(const std::string& path);

// Throws the WriteError that Stage(path, ..., LinkPolicy::kRefuse) gives a
// target that is a symbolic link or not a regular file, without writing
// anything: for checking many derived names before long work.
void CheckOwnTarget(const std::string& path);

// Whether a file name is one of this writer's temporaries (".NAME.zenphal-
// XXXXXX") or of their backups (the same with ".old"), as a killed run may
// leave them.
bool IsWriterTemporary(const std::string& name);

// What tells files apart, for comparing paths: two paths name one file
// exactly when both have an identity and the identities are equal: the same
// device and inode when both exist (links, "./" and ".." see through), the
// same canonical path when neither does. Symbolic links are followed.
// nullopt when it cannot be told (a path that cannot be resolved).
std::optional<std::string> FileIdentity(const std::string& path);

// A lock (flock) on a file, held for as long as the object lives and
// released by the system when the process ends in any way (kill -9
// included). The file is created empty when missing, never through a
// symbolic link.
class FileLock {
 public:
  enum class Mode { kShared, kExclusive };
  // Opens (or creates) path and takes the lock; waits for it when wait,
  // else returns null when another process holds a lock that conflicts.
  // Throws WriteError naming path when it cannot be opened or locked; when
  // the file system takes no locks at all (some cluster file systems), sets
  // *unsupported to the system's words and returns null instead, if given.
  static std::unique_ptr<FileLock> Take(const std::string& path, Mode mode, bool wait,
                                        std::string* unsupported = nullptr);
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();
  // Removes the file while the lock is still held.
  void Remove();

 private:
  FileLock(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  std::string path_;
  int fd_;
};

// Removes every temporary that a set in this process has staged and not yet
// committed or removed: for a signal handler that ends the program. Uses
// only async-signal-safe calls.
void RemoveStagedFilesOnSignal();

}  // namespace zenphal
