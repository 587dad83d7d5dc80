#pragma once
// Reading a whole input file safely: only a regular file (never a device, a FIFO or a folder,
// also when a link points there), never more than a size limit, and a read error told apart
// from a missing file.

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

// The largest asset or input file read whole: far above any file of the game.
inline constexpr std::size_t kMaxInputFileBytes = 64u << 20;

class FileReadError : public std::runtime_error {
 public:
  enum class Kind { Missing, NotRegular, TooLarge, Unreadable };
  FileReadError(Kind kind, const std::string& problem) : std::runtime_error(problem), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// The file's bytes; throws FileReadError with a short problem ("not found", "not a regular
// file", "larger than 64 MB", "cannot be read: <reason>").
std::string ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes = kMaxInputFileBytes);

// Throws FileReadError unless the path names a regular file within the limit; for readers
// that open the file themselves.
void CheckRegularFile(const std::filesystem::path& path, std::size_t maxBytes = kMaxInputFileBytes);

}  // namespace engine
