#include "game/progress/SaveSystem.h"

#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "game/progress/SaveDataText.h"
#include "game/progress/SaveFormatError.h"
#include "game/progress/SimpleEncryption.h"

namespace System {

namespace fs = std::filesystem;

namespace {

std::int32_t AddClamped(std::int32_t a, std::int32_t b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(sum);
}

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

std::string ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SaveFormatError("cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw SaveFormatError("cannot be read");
  return text.str();
}

// Moves an unreadable save aside before a default record replaces it. An empty file holds
// nothing, so it never replaces a file kept earlier.
void KeepUnreadable(const fs::path& path, const fs::path& bad) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(path, ec))) return;
  if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec && fs::exists(bad, ec)) return;
  fs::rename(path, bad, ec);
  if (ec) throw std::runtime_error("save file: the unreadable save could not be kept as " + bad.string());
}

}  // namespace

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
  if (path.empty() || !fs::exists(path, ec)) return std::nullopt;
  SimpleEncryption::Key();  // a broken key setting is not a broken file
  try {
    return ReadSaveDataText(SimpleEncryption::Decrypt(ReadWholeFile(path)));
  } catch (const SaveFormatError&) {
    return std::nullopt;
  }
}

void SaveSystem::Save(SaveData& saveData, std::int32_t points) {
  const fs::path path = Path();
  if (path.empty()) throw std::runtime_error("save file: there is no persistent data folder");

  SaveData record = saveData;
  record.TotalPoints = AddClamped(record.TotalPoints, points);
  // Real time, untouched by time scale and pause. A clock behind the last save belongs to a
  // new run of the engine, which has accounted nothing yet.
  const double now = engine::Time::realtimeSinceStartup();
  const bool accounted = _lastSaveTime > 1.0 && now >= _lastSaveTime;
  record.TotalTime += static_cast<float>(accounted ? now - _lastSaveTime : now);

  const std::string content = SimpleEncryption::Crypt(WriteSaveDataText(record));
  if (!engine::WriteFileAtomically(path, content))
    throw std::runtime_error("save file: could not write " + path.string());
  saveData = std::move(record);
  _lastSaveTime = now;
}

void SaveSystem::RecreateData() {
  if (Load()) return;
  KeepUnreadable(Path(), BadPath());
  CheckFile();
  SaveData record = CreateDefaultData();
  Save(record, 0);
}

void SaveSystem::DeleteSave() {
  std::error_code ec;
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
