#include "engine/core/FileWrite.h"

#include <algorithm>
#include <cerrno>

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

bool WriteAll(int fd, const std::string& contents) {
  std::size_t done = 0;
  for (int index = 0; done < contents.size(); ++index) {
    if (Fails(WriteStep::Write, index)) return false;
    const ssize_t n = ::write(fd, contents.data() + done, std::min(kWriteChunk, contents.size() - done));
    if (n < 0 && errno == EINTR) continue;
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

bool WriteFileAtomically(const std::filesystem::path& path, const std::string& contents) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
  const std::filesystem::path temp = path.string() + ".tmp";
  if (Fails(WriteStep::Open)) return false;
  const int fd = CreateTemp(temp);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, contents);
  ok = ok && !Fails(WriteStep::Flush) && ::fsync(fd) == 0;
  const bool closeFails = Fails(WriteStep::Close);
  const bool closed = ::close(fd) == 0 && !closeFails;
  ok = ok && closed && !Fails(WriteStep::Rename) && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(path.parent_path());
#ifdef __EMSCRIPTEN__
  // The page keeps its data folder in the browser's storage: it copies it there now.
  EM_ASM({ if (Module.ferroluneDataChanged) Module.ferroluneDataChanged(); });
#endif
  return true;
}

}  // namespace engine
