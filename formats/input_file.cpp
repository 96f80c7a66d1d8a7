/*
 * Reads a whole input into a string, either from a named file or from standard input, and turns
 * each failure into a FileReadError whose message Describe builds from its kind. ReadInputFile
 * refuses names holding a NUL and opens without blocking. It then uses fstat to check that the
 * descriptor is a regular file no larger than kMaxInputBytes, and hands it to ReadToEnd.
 * ReadStandardInput goes straight to ReadToEnd, which applies the same cap as bytes arrive. A
 * Descriptor owns the open descriptor, so it is closed whether reading returns or throws.
 */
#include "formats/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zenphal {
namespace {

// Builds the part of what() after "PATH: ". kNotFound, kAccessDenied and kOpenFailed all fall to
// the default case, giving "cannot open: " followed by the system's words.
std::string Describe(FileReadError::Kind kind, const std::string& reason) {
  switch (kind) {
    case FileReadError::Kind::kDirectory: return "is a directory, not a file";
    case FileReadError::Kind::kNotRegular: return "is not a regular file (a device, FIFO or socket); not read";
    case FileReadError::Kind::kTooLarge: return "larger than 64 MiB; not a structure file";
    case FileReadError::Kind::kReadFailed: return "cannot read: " + reason;
    default: return "cannot open: " + reason;
  }
}

// Closes the descriptor however reading ends.
struct Descriptor {
  // Negative after a failed open, so the destructor then has nothing to close.
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Appends what fd holds up to its end; the source may grow while it is
// read, so the cap is checked as it goes.
void ReadToEnd(int fd, const std::string& path, std::string& content) {
  // A 65536-byte stack buffer, filled once per read call.
  char buffer[1 << 16];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      // A signal that interrupts read is not a failure, so the read is retried.
      if (errno == EINTR) continue;
      throw FileReadError(FileReadError::Kind::kReadFailed, path, std::strerror(errno));
    }
    if (n == 0) break;
    content.append(buffer, static_cast<size_t>(n));
    // Checked after appending, so content may pass the cap by up to one buffer before the throw;
    // the caller never receives it.
    if (content.size() > kMaxInputBytes) throw FileReadError(FileReadError::Kind::kTooLarge, path, "larger than 64 MiB");
  }
}

}  // namespace

// what() is built from kind_ and reason_ before they are moved into the fields, because the base
// is initialised before the members.
FileReadError::FileReadError(Kind kind_, std::string path_, std::string reason_)
    : std::runtime_error(path_ + ": " + Describe(kind_, reason_)),
      kind(kind_),
      path(std::move(path_)),
      reason(std::move(reason_)) {}

std::string ReadInputFile(const std::string& path) {
  using Kind = FileReadError::Kind;
  // The system would read the name only up to a NUL: another file.
  if (path.find('\0') != std::string::npos) {
    // The name shown is cut at the first NUL and marked with "\0...", which keeps the message on
    // one readable line.
    throw FileReadError(Kind::kOpenFailed, path.substr(0, path.find('\0')) + "\\0...",
                        "the name holds a NUL character");
  }
  // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for one.
  const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (file.fd < 0) {
    // Copied at once, before any other call can change errno.
    const int error = errno;
    // ENOTDIR means a component of the path is not a folder, so it counts as not found like
    // ENOENT.
    const Kind kind = error == ENOENT || error == ENOTDIR ? Kind::kNotFound
                      : error == EACCES || error == EPERM ? Kind::kAccessDenied
                      : error == EISDIR                   ? Kind::kDirectory
                                                          : Kind::kOpenFailed;
    throw FileReadError(kind, path, std::strerror(error));
  }
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) throw FileReadError(Kind::kOpenFailed, path, std::strerror(errno));
  if (S_ISDIR(info.st_mode)) throw FileReadError(Kind::kDirectory, path, "is a directory");
  // Devices, FIFOs and sockets are refused before any read. O_NONBLOCK therefore matters only for
  // the open, because reads of regular files ignore it.
  if (!S_ISREG(info.st_mode)) throw FileReadError(Kind::kNotRegular, path, "not a regular file");
  // st_size is signed; the cast makes the comparison with the size_t cap unsigned.
  if (static_cast<unsigned long long>(info.st_size) > kMaxInputBytes) {
    throw FileReadError(Kind::kTooLarge, path, "larger than 64 MiB");
  }
  std::string content;
  // Reserves the size fstat reported. A file that grows meanwhile is still caught by the check in
  // ReadToEnd.
  content.reserve(static_cast<size_t>(info.st_size));
  ReadToEnd(file.fd, path, content);
  return content;
}

std::string ReadStandardInput() {
  std::string content;
  // "standard input" takes the place of a path in error messages.
  ReadToEnd(STDIN_FILENO, "standard input", content);
  return content;
}

}  // namespace zenphal
