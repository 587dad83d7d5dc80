#pragma once
// The replays kept in the data folder's replays/: the last 20 runs, newest first, and the best
// run of each level (Beats). Keeping a run writes its file; a failed write costs that replay
// alone, with one line that says why.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/replay/ReplayData.h"
#include "game/replay/ReplayFile.h"

namespace Replays {

class ReplayStore {
 public:
  static constexpr std::size_t kRecentRuns = 20;

  // The store in `dataDir`/replays; the folder is made when the first run is kept.
  explicit ReplayStore(std::filesystem::path dataDir);

  const std::filesystem::path& folder() const { return folder_; }

  struct Kept {
    std::filesystem::path recent;  // the file of the run among the recent ones; empty when not written
    bool best = false;             // also kept as the level's best
    std::string problem;           // why a file could not be written; empty when all went well
  };
  // Writes the run as the newest recent one (dropping the oldest beyond 20) and, when it beats
  // the level's kept best (or there is none and it was won), as the level's best.
  Kept Keep(const Replay& replay);

  // The file of the level's best run, whether or not it exists.
  std::filesystem::path BestPath(const std::string& sceneName) const;
  // The level's best run; empty when there is none or it cannot be read (`error` says why).
  std::optional<Replay> LoadBest(const std::string& sceneName, std::string* error = nullptr) const;
  bool HasBest(const std::string& sceneName) const;

  // The recent runs' files, newest first, at most kRecentRuns.
  std::vector<std::filesystem::path> Recent() const;

 private:
  std::filesystem::path folder_;
};

}  // namespace Replays
