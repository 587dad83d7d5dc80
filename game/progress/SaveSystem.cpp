#include "game/progress/SaveSystem.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/FileRead.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "game/progress/SaturatingAdd.h"
#include "game/progress/SaveDataText.h"
#include "game/progress/SaveFormatError.h"
#include "game/progress/SimpleEncryption.h"

namespace System {

namespace fs = std::filesystem;

namespace {

// The skins are the ".skin" assets of resources/PlayerSkins (see Player::PlayerSkin); counting
// the files gives the length without loading every skin and its material.
std::size_t SkinCount() {
  const fs::path folder = engine::Application::assetsPath() / "resources" / "PlayerSkins";
  std::size_t count = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec) && entry.path().extension() == ".skin") ++count;
  return count;
}

// A save that does not fit here was not written by the game.
constexpr std::size_t kMaxSaveBytes = 1u << 20;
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

// Records from older or damaged saves that would stop a level: a skin outside the record's
// skins becomes skin 0 (a record without skins says nothing about them), a negative best time
// no time at all. Written back at the next save.
void Repair(SaveData& data) {
  const std::size_t skins = data.SkinUnlockedArray.size();
  if (data.CurrentActiveSkin < 0 || (skins > 0 && static_cast<std::size_t>(data.CurrentActiveSkin) >= skins))
    data.CurrentActiveSkin = 0;
  for (LevelData& level : data.LevelDataArray)
    if (level.Time < 0) level.Time = 0;
}

}  // namespace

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

std::optional<SaveData> SaveSystem::Load() {
  const fs::path path = Path();
  std::error_code ec;
  if (path.empty() || !fs::exists(fs::symlink_status(path, ec))) return std::nullopt;
  SimpleEncryption::Key();  // a broken key setting is not a broken file
  std::string content;
  try {
    content = engine::ReadRegularFile(path, kMaxSaveBytes);
  } catch (const engine::FileReadError& e) {
    using Kind = engine::FileReadError::Kind;
    if (e.kind() == Kind::Missing) return std::nullopt;
    // Too large is content that was read and is not a save; anything else was never read.
    if (e.kind() != Kind::TooLarge) Block(path, "save file " + path.string() + ": " + e.what());
    return std::nullopt;
  }
  try {
    SaveData data = ReadSaveDataText(SimpleEncryption::Decrypt(content));
    Repair(data);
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
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (!engine::WriteFileAtomically(path, content))
    throw std::runtime_error("save file: could not write " + path.string());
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
  CheckFile();
  SaveData record = CreateDefaultData();
  Save(record, 0);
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
  record.SkinUnlockedArray.resize(SkinCount(), false);
  if (!record.SkinUnlockedArray.empty()) record.SkinUnlockedArray[0] = true;
  return record;
}

}  // namespace System
