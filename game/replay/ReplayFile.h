#pragma once
// The replay file: a small fixed header ("FRLNRPLY", format version, sizes, CRC-32), then the
// replay's fields, compressed with zlib. Reading checks every size and value before it trusts
// it: a truncated, altered, oversized, newer or hand-made file is refused with one line.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/replay/ReplayData.h"

namespace Replays {

inline constexpr std::uint32_t kFormatVersion = 2;
// The largest replay file read, and the most its fields may take once inflated.
inline constexpr std::size_t kMaxFileBytes = 64u << 20;
inline constexpr std::size_t kMaxInflatedBytes = 256u << 20;
// The longest attempt a replay holds: over 9 hours at 60 frames a second.
inline constexpr std::size_t kMaxFrames = std::size_t{1} << 21;
// The steering a replay may hold: the live steering adds a stick and an axis of ±1 each.
inline constexpr float kMaxSteering = 2;
// The most time a replayed frame may run at.
inline constexpr float kMaxTimeScale = 8;
// Random draws a playback may skip in all (skipping is quick, but not free).
inline constexpr std::uint64_t kMaxRandomDraws = 50'000'000;

// A replay read from a file, or why it was refused.
struct LoadResult {
  std::optional<Replay> replay;
  std::string error;  // one line: "truncated", "made by a newer game (format 3; this one reads 1)", …
  explicit operator bool() const { return replay.has_value(); }
};

// The file's bytes.
std::string Encode(const Replay& replay);
// A replay from a file's bytes; never throws.
LoadResult Decode(std::string_view bytes);
// Reads and decodes the file; the error names the file's problem, not the file.
LoadResult Load(const std::filesystem::path& path);
// Written atomically, never through a link (as the save is); false and `problem` when not.
bool Save(const std::filesystem::path& path, const Replay& replay, std::string* problem = nullptr);

// The hash a replay keeps of its scene file's bytes (64-bit FNV-1a).
std::uint64_t SceneHash(std::string_view bytes);

}  // namespace Replays
