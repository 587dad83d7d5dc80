#include "engine/core/FileWrite.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {

// The largest single write, so a long file takes several.
constexpr std::size_t kWriteChunk = 64 * 1024;

WriteFault& Fault() {
  static WriteFault fault;
  return fault;
}

bool Fails(WriteStep step, int index = 0) { return Fault() && Fault()(step, index); }

// Exclusive, never following a link: a file or link planted at the name is removed first
// (unlinking a link never touches its target), and a second one in the meantime wins.
int CreateTemp(const std::filesystem::path& temp) {
  constexpr int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::open(temp.c_str(), flags, 0666);
  if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0) fd = ::open(temp.c_str(), flags, 0666);
  return fd;
}

template <class Refused>
bool WriteAll(int fd, const std::string& contents, Refused refused) {
  std::size_t done = 0;
  for (int index = 0; done < contents.size(); ++index) {
    if (refused(WriteStep::Write, index)) return false;
    const ssize_t n = ::write(fd, contents.data() + done, std::min(kWriteChunk, contents.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void SetWriteFaultForTesting(WriteFault fault) { Fault() = std::move(fault); }

bool WriteFileAtomically(const std::filesystem::path& path, const std::string& contents, std::string* problem) {
  const auto fail = [problem](std::string why) {
    if (problem) *problem = std::move(why);
    return false;
  };
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return fail(S_ISLNK(st.st_mode) ? "a symbolic link, never written through" : "not a regular file");
  const std::filesystem::path temp = path.string() + ".tmp";
  // A step refused by a test reads like a full disk.
  const auto refused = [](WriteStep step, int index = 0) {
    if (!Fails(step, index)) return false;
    errno = ENOSPC;
    return true;
  };
  if (refused(WriteStep::Open)) return fail(std::strerror(errno));
  const int fd = CreateTemp(temp);
  if (fd < 0) return fail(std::strerror(errno));
  int error = 0;
  bool ok = WriteAll(fd, contents, refused);
  if (!ok) error = errno;
  ok = ok && !refused(WriteStep::Flush) && ::fsync(fd) == 0;
  if (!ok && !error) error = errno;
  const bool closeFails = refused(WriteStep::Close);
  const bool closed = ::close(fd) == 0 && !closeFails;
  if (ok && !closed) error = errno;
  ok = ok && closed;
  ok = ok && !refused(WriteStep::Rename) && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    if (!error) error = errno;
    ::unlink(temp.c_str());
    return fail(std::strerror(error ? error : EIO));
  }
  SyncFolder(path.parent_path());
#ifdef __EMSCRIPTEN__
  // The page keeps its data folder in the browser's storage: it copies it there now.
  EM_ASM({ if (Module.ferroluneDataChanged) Module.ferroluneDataChanged(); });
#endif
  return true;
}

}  // namespace engine
