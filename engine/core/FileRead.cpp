/*
 * Reads a whole file into memory, or checks one without opening it, and reports a refused file as
 * a FileReadError with a kind. Both entry points share one type and size test. The reader applies
 * it to the descriptor it has already opened, so the file tested is the file read. The tested size
 * is a first guess at the buffer; end of file decides the real length.
 */
#include "engine/core/FileRead.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

std::string Megabytes(std::size_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

// ENOTDIR means an earlier part of the path is not a folder, so it counts as missing too.
FileReadError OpenError(int error) {
  if (error == ENOENT || error == ENOTDIR) return {FileReadError::Kind::Missing, "not found"};
  return {FileReadError::Kind::Unreadable, std::string("cannot be read: ") + std::strerror(error)};
}

void CheckStat(const struct stat& st, std::size_t maxBytes) {
  if (!S_ISREG(st.st_mode)) throw FileReadError(FileReadError::Kind::NotRegular, "not a regular file");
  if (static_cast<std::size_t>(st.st_size) > maxBytes)
    throw FileReadError(FileReadError::Kind::TooLarge, "larger than " + Megabytes(maxBytes));
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor number twice.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
  // Non-blocking, so a FIFO planted at the path cannot hold the open.
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) throw OpenError(errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) throw OpenError(errno);
  CheckStat(st, maxBytes);
  std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t have = 0;
  for (;;) {
    if (have == bytes.size()) {
      // The file may have grown since the stat; read on, within the limit.
      if (bytes.size() >= maxBytes + 1) break;
      // One byte beyond the limit is enough to prove the file too large. A 100-byte file fills its
      // buffer, which grows to 4096; the next read returns 0 and ends the loop.
      bytes.resize(std::min(maxBytes + 1, std::max<std::size_t>(bytes.size() * 2, 4096)));
    }
    const ssize_t n = ::read(fd.get(), bytes.data() + have, bytes.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileReadError(FileReadError::Kind::Unreadable, std::string("cannot be read: ") + std::strerror(errno));
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  if (have > maxBytes) throw FileReadError(FileReadError::Kind::TooLarge, "larger than " + Megabytes(maxBytes));
  bytes.resize(have);
  return bytes;
}

void CheckRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) throw OpenError(errno);
  CheckStat(st, maxBytes);
}

}  // namespace engine
