#include "game/progress/SaveSystem.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/FileRead.h"
#include "engine/core/FileWrite.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "game/progress/SkinCatalogue.h"
#include "game/progress/SaturatingAdd.h"
#include "game/progress/SaveDataText.h"
#include "game/progress/SaveFormatError.h"
#include "game/progress/SimpleEncryption.h"

namespace System {

namespace fs = std::filesystem;

namespace {

// The largest record text of one entry, written at its widest: a level is
//         {
//             "Unlocked": false,
//             "Points": -2147483648,
//             "Time": -1.7976931348623157e+308
//         },
// 132 bytes; a skin is 15 ("        false,\n"); the rest of the record under 400.
constexpr std::size_t kLevelTextBytes = 160;
constexpr std::size_t kSkinTextBytes = 16;
constexpr std::size_t kRecordTextBytes = 1024;
// Saves of up to this much are read whatever the build, so one written by a build with a few
// more scenes or skins still reads.
constexpr std::size_t kLeastSaveLimit = 1u << 20;
// The most a save may grow to; a build that needs more is refused.
constexpr std::size_t kSaveCeilingBytes = 16u << 20;

// Kept copies tried before giving up: "save.dat.bad", "save.dat.bad.1", … "save.dat.bad.999".
constexpr int kMaxKeptCopies = 1000;

fs::path KeptPath(const fs::path& bad, int n) { return n == 0 ? bad : fs::path(bad.string() + "." + std::to_string(n)); }

// Moves without replacing anything at the destination; false with errno EEXIST when taken.
bool MoveWithoutReplacing(const fs::path& from, const fs::path& to) {
#ifdef __EMSCRIPTEN__
  // The page's file system belongs to this one thread: nothing can take the name in between.
  std::error_code ec;
  if (fs::exists(fs::symlink_status(to, ec))) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
#else
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: a hard link never replaces either.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
#endif
}

// Moves an unreadable save aside before a default record replaces it, to the first free
// kept name; the kept path, or empty when there was nothing worth keeping. An empty file holds
// nothing: it is kept only while no earlier file is. Throws when the file cannot be moved.
fs::path KeepUnreadable(const fs::path& path, const fs::path& bad) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(path, ec))) return {};
  const bool empty = fs::is_regular_file(fs::symlink_status(path, ec)) && fs::file_size(path, ec) == 0 && !ec;
  for (int n = 0; n < kMaxKeptCopies; ++n) {
    const fs::path kept = KeptPath(bad, n);
    if (MoveWithoutReplacing(path, kept)) return kept;
    if (errno != EEXIST) break;
    if (empty) return {};
  }
  throw std::runtime_error("save file " + path.string() + ": the unreadable save could not be moved aside");
}

// What this run has said already, so a line is said once a run.
std::set<std::pair<fs::path, std::int32_t>> saidSkins;
std::set<std::string> saidLines;

// Records from older or damaged saves that would stop a level: a skin the folder does not hold,
// or outside the record's skins (a record without skins says nothing about them), becomes skin
// 0, said once; a negative best time becomes no time at all. Written back at the next save.
void Repair(SaveData& data, const fs::path& path) {
  const std::size_t held = Player::SkinCount();
  const std::size_t owned = data.SkinUnlockedArray.size();
  const auto skin = static_cast<std::size_t>(data.CurrentActiveSkin);
  if (data.CurrentActiveSkin < 0 || (held > 0 && skin >= held) || (owned > 0 && skin >= owned)) {
    if (saidSkins.insert({path, data.CurrentActiveSkin}).second)
      std::fprintf(stderr,
                   "ferrolune: save file %s: CurrentActiveSkin %d names no skin (resources/PlayerSkins holds %zu); the ball "
                   "wears skin 0, kept at the next save\n",
                   path.c_str(), data.CurrentActiveSkin, held);
    data.CurrentActiveSkin = 0;
  }
  for (LevelData& level : data.LevelDataArray)
    if (level.Time < 0) level.Time = 0;
}

// A line said once a run: the same failure at every later save says nothing new.
void SayOnce(const std::string& line) {
  if (saidLines.insert(line).second) std::fprintf(stderr, "ferrolune: %s\n", line.c_str());
}

}  // namespace

void SaveSystem::ResetRunState() {
  _lastSaveTime = 0;
  _blockedPath.clear();
  _blockedReason.clear();
  saidSkins.clear();
  saidLines.clear();
}

bool SaveSystem::IsBlocked(const fs::path& path) { return !_blockedPath.empty() && _blockedPath == path; }

void SaveSystem::Block(const fs::path& path, const std::string& reason) {
  if (IsBlocked(path)) return;
  _blockedPath = path;
  _blockedReason = reason;
  std::fprintf(stderr, "ferrolune: %s; playing on without saving\n", reason.c_str());
}

fs::path SaveSystem::Path() {
  const fs::path folder = engine::Application::persistentDataPath();
  return folder.empty() ? fs::path() : folder / "save.dat";
}

fs::path SaveSystem::BadPath() {
  const fs::path folder = engine::Application::persistentDataPath();
  return folder.empty() ? fs::path() : folder / "save.dat.bad";
}

std::size_t SaveSystem::MaxSaveBytes(std::size_t scenes, std::size_t skins) {
  // Record text, twice as many UTF-16 bytes, a padding block, Base64's four for three.
  const double text = kRecordTextBytes + static_cast<double>(scenes) * kLevelTextBytes + static_cast<double>(skins) * kSkinTextBytes;
  const double file = 4 * std::ceil((2 * text + 8) / 3);
  return file > static_cast<double>(kSaveCeilingBytes) ? kSaveCeilingBytes + 1
                                                         : std::max(kLeastSaveLimit, static_cast<std::size_t>(file));
}

std::size_t SaveSystem::MaxSaveBytes() {
  return MaxSaveBytes(static_cast<std::size_t>(engine::Engine::Current().scenes().sceneCountInBuildSettings()),
                      Player::SkinCount());
}

void SaveSystem::CheckBuildFits() {
  const auto scenes = static_cast<std::size_t>(engine::Engine::Current().scenes().sceneCountInBuildSettings());
  if (MaxSaveBytes(scenes, Player::SkinCount()) <= kSaveCeilingBytes) return;
  throw engine::ContentError("build.json", "", "scenes",
                             std::to_string(scenes) + " scenes are more than a save file can hold (" +
                                 std::to_string(kSaveCeilingBytes >> 20) + " MB)");
}

std::optional<SaveData> SaveSystem::Load() {
  const fs::path path = Path();
  std::error_code ec;
  const fs::file_status status = path.empty() ? fs::file_status() : fs::symlink_status(path, ec);
  if (!fs::exists(status)) return std::nullopt;
  SimpleEncryption::Key();  // a broken key setting is not a broken file
  // A link is never written through, so its record is not taken up either: the win would be lost.
  if (fs::is_symlink(status)) {
    Block(path, "save file " + path.string() + ": not a regular file (a symbolic link)");
    return std::nullopt;
  }
  std::string content;
  try {
    content = engine::ReadRegularFile(path, MaxSaveBytes());
  } catch (const engine::FileReadError& e) {
    using Kind = engine::FileReadError::Kind;
    if (e.kind() == Kind::Missing) return std::nullopt;
    // Too large is content that was read and is not a save; anything else was never read.
    if (e.kind() != Kind::TooLarge) Block(path, "save file " + path.string() + ": " + e.what());
    return std::nullopt;
  }
  try {
    SaveData data = ReadSaveDataText(SimpleEncryption::Decrypt(content));
    Repair(data, path);
    return data;
  } catch (const SaveFormatError&) {
    return std::nullopt;
  }
}

void SaveSystem::Save(SaveData& saveData, std::int32_t points) {
  const fs::path path = Path();
  if (path.empty()) throw std::runtime_error("save file: there is no persistent data folder");
  if (IsBlocked(path)) throw std::runtime_error(_blockedReason + ": saving is off");

  SaveData record = saveData;
  record.TotalPoints = SaturatingAdd(record.TotalPoints, points);
  // Real time, untouched by time scale and pause. A clock behind the last save belongs to a
  // new run of the engine, which has accounted nothing yet.
  const double now = engine::Time::realtimeSinceStartup();
  const bool accounted = _lastSaveTime > 1.0 && now >= _lastSaveTime;
  record.TotalTime += static_cast<float>(accounted ? now - _lastSaveTime : now);

  const std::string content = SimpleEncryption::Crypt(WriteSaveDataText(record));
  // Never a file that the next start would refuse as unreadable.
  if (content.size() > MaxSaveBytes()) {
    const std::string line = "save file " + path.string() + ": the record (" + std::to_string(content.size()) +
                             " bytes) is larger than a save may be; progress could not be saved";
    SayOnce(line);
    throw std::runtime_error(line);
  }
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::string problem;
  if (!engine::WriteFileAtomically(path, content, &problem)) {
    const std::string line = "save file " + path.string() + ": could not be written (" + problem + "); progress could not be saved";
    SayOnce(line);
    throw std::runtime_error(line);
  }
  saveData = std::move(record);
  _lastSaveTime = now;
}

void SaveSystem::RecreateData() {
  if (Load()) return;
  const fs::path path = Path();
  if (IsBlocked(path)) throw std::runtime_error(_blockedReason + ": saving is off");
  fs::path kept;
  try {
    kept = KeepUnreadable(path, BadPath());
  } catch (const std::runtime_error& e) {
    Block(path, e.what());
    throw;
  }
  if (!kept.empty()) std::fprintf(stderr, "ferrolune: the unreadable save file was kept as %s\n", kept.c_str());
  std::error_code ec;
  const bool created = !fs::exists(fs::symlink_status(path, ec));
  CheckFile();
  SaveData record = CreateDefaultData();
  try {
    Save(record, 0);
  } catch (const std::runtime_error&) {
    // The empty file made above is no save of the player's: not left to be kept as one.
    if (created && fs::is_regular_file(fs::symlink_status(path, ec)) && fs::file_size(path, ec) == 0 && !ec)
      fs::remove(path, ec);
    throw;
  }
}

void SaveSystem::DeleteSave() {
  std::error_code ec;
  // The player asked for a fresh start: a save that could not be read is theirs to drop.
  if (IsBlocked(Path())) _blockedPath.clear();
  if (const fs::path path = Path(); !path.empty()) fs::remove(path, ec);
  // Written even when the deletion failed: the player asked for a fresh start.
  CheckFile();
  SaveData record = CreateDefaultData();
  Save(record, 0);
}

void SaveSystem::CheckFile() {
  const fs::path path = Path();
  std::error_code ec;
  if (path.empty() || fs::exists(fs::symlink_status(path, ec))) return;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream created(path, std::ios::binary);
}

SaveData SaveSystem::CreateDefaultData() {
  SaveData record;
  const int scenes = engine::Engine::Current().scenes().sceneCountInBuildSettings();
  record.LevelDataArray.resize(static_cast<std::size_t>(scenes));
  if (record.LevelDataArray.size() > 1) record.LevelDataArray[1].Unlocked = true;
  record.SkinUnlockedArray.resize(Player::SkinCount(), false);
  if (!record.SkinUnlockedArray.empty()) record.SkinUnlockedArray[0] = true;
  return record;
}

}  // namespace System
