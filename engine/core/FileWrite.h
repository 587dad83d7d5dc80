#pragma once
// Replacing a file whole: written to "<file>.tmp" (created new, never through a link), flushed
// to disk, then renamed over the file, so a failed write leaves the old file as it was.

#include <filesystem>
#include <functional>
#include <string>

namespace engine {

// False when the file could not be written: the folder is missing, the file exists and is not
// a regular file (a link, a device, a folder), or a step failed. The old file stays, and
// `problem`, when given, says why in a few words ("a symbolic link", "No space left on device").
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& contents, std::string* problem = nullptr);

// For fault-injection tests: called before each step of a write; a step whose call returns
// true fails as if the system had refused it. `index` counts the write calls of one file.
enum class WriteStep { Open, Write, Flush, Close, Rename };
using WriteFault = std::function<bool(WriteStep step, int index)>;
void SetWriteFaultForTesting(WriteFault fault);

}  // namespace engine
