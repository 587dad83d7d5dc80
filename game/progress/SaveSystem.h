#pragma once
// The save file "save.dat" in the persistent data folder: read, write, create and delete.
// There is no cache: every reader loads a fresh record, changes it and saves it whole.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "game/progress/SaveData.h"

namespace System {

class SaveSystem {
 public:
  SaveSystem() = delete;

  // What the player is shown where a change could not be written.
  static constexpr const char* NOT_SAVED_TEXT = "Progress could not be saved";

  // The record in the file; none when there is no file or it cannot be turned into a record.
  // A skin index outside the skins reads as skin 0 and a negative best time as none, so the
  // next save repairs them (a skin is said once on stderr). A file that cannot be read (no
  // permission, an I/O error, not a regular file, a symbolic link) is left alone and saving
  // stays off for the run, said once on stderr.
  // Throws only when the key setting is broken (SimpleEncryption::Key).
  static std::optional<SaveData> Load();
  // Adds `points` to TotalPoints and the running time since the last save of this run to
  // TotalTime, then replaces the file through a temporary file, so a failed write leaves the
  // old file. Throws std::runtime_error when the file cannot be written or would be larger
  // than MaxSaveBytes (said once a run on stderr), and while saving is off (see Load);
  // std::invalid_argument for a time that is not a finite number. Then neither the record nor
  // the file changes, and the time not yet written stays for the next save.
  static void Save(SaveData& saveData, std::int32_t points);
  // Makes sure a readable file exists. An unreadable file is first kept, never over an
  // earlier one, as "save.dat.bad", "save.dat.bad.1", … (one line on stderr says where);
  // throws std::runtime_error when saving is off, when it cannot be kept (then saving goes
  // off for the run) or when the default record cannot be written.
  static void RecreateData();
  // Deletes the file (errors ignored) and writes a default record in its place.
  static void DeleteSave();
  // Creates an empty file when none exists.
  static void CheckFile();

  // The largest save file the build can produce (its scenes and skins at their widest), and
  // so the most Load reads; above the ceiling, more than any build may need.
  static std::size_t MaxSaveBytes();
  static std::size_t MaxSaveBytes(std::size_t scenes, std::size_t skins);
  // Throws ContentError naming build.json when its scenes would need a save above the ceiling.
  static void CheckBuildFits();

  // A new record: one locked entry per scene of the build except entry 1, one skin entry per
  // skin of "PlayerSkins", only skin 0 owned, every counter 0. Also what the menu runs on when
  // no save can be read or written.
  static SaveData CreateDefaultData();

  // The save file and the first file an unreadable save is kept in, in the running engine's data
  // folder (looked up at each use, so each engine writes into its own); empty without one.
  static std::filesystem::path Path();
  static std::filesystem::path BadPath();

  // Forgets what the last run learnt: the time already written, a save that is off, the lines
  // already said. A new run starts with this.
  static void ResetRunState();

 private:
  friend struct SaveSystemTestAccess;

  // Saving is off for the rest of the run once the save could not be read, or could not be
  // moved aside: a write would replace progress the player may still have. Said once.
  static bool IsBlocked(const std::filesystem::path& path);
  static void Block(const std::filesystem::path& path, const std::string& reason);

  // Real seconds since start up to which play time is in TotalTime; up to 1.0: nothing yet.
  static inline double _lastSaveTime = 0;
  static inline std::filesystem::path _blockedPath;  // the save saving is off for
  static inline std::string _blockedReason;
};

}  // namespace System
