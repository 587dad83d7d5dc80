/*
 * Keeps runs as files and holds no list in memory: each call works from what the folder contains.
 * A recent run's place comes from the number in its file name, not from file times, and the next
 * number is one above the highest found. A level's best is a second copy of the same bytes under a
 * name made from the scene name, so dropping old recent runs leaves it alone.
 */
#include "game/replay/ReplayStore.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "engine/core/FileWrite.h"

namespace Replays {

namespace fs = std::filesystem;

namespace {

constexpr const char* kRecentPrefix = "run-";
constexpr const char* kBestPrefix = "best-";
constexpr const char* kExtension = ".replay";

// The sequence number of a recent run's file name, "run-00000042.replay"; -1 for another name.
long long RecentNumber(const fs::path& file) {
  const std::string name = file.filename().string();
  const std::string prefix = kRecentPrefix, ext = kExtension;
  // The size test comes first so that the compares and the subtraction below stay in range;
  // "run-.replay", with no digits, already stops here.
  if (name.size() <= prefix.size() + ext.size() || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
    return -1;
  const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - ext.size());
  // Twelve digits at most always fit a long long, so stoll cannot throw.
  if (digits.empty() || digits.size() > 12 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return -1;
  return std::stoll(digits);
}

// A scene name as a file name: letters, digits, spaces, '-' and '_' kept, anything else '_'.
std::string FileSafe(const std::string& name) {
  std::string out;
  for (const char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '_';
    out += plain ? c : '_';
  }
  return out.substr(0, 120);
}

std::vector<std::pair<long long, fs::path>> RecentFiles(const fs::path& folder) {
  std::vector<std::pair<long long, fs::path>> files;
  std::error_code ec;
  // A folder that does not exist sets ec at once, so the loop is skipped and the list is empty.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const long long n = RecentNumber(it->path());
    if (n >= 0 && it->is_regular_file(ec)) files.emplace_back(n, it->path());
  }
  // Highest number first: Keep relies on front() being the newest, and on the oldest being at the
  // end.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  return files;
}

}  // namespace

ReplayStore::ReplayStore(fs::path dataDir) : folder_(std::move(dataDir) / "replays") {}

fs::path ReplayStore::BestPath(const std::string& sceneName) const {
  return folder_ / (kBestPrefix + FileSafe(sceneName) + kExtension);
}

std::optional<Replay> ReplayStore::LoadBest(const std::string& sceneName, std::string* error) const {
  const fs::path path = BestPath(sceneName);
  std::error_code ec;
  // Having no best yet is not a failure, so `error` stays untouched.
  if (!fs::exists(path, ec)) return std::nullopt;
  LoadResult loaded = Load(path);
  // Different scene names can give one file name ("A:B" and "A?B" both become "A_B"), so the
  // header decides whose run it is.
  if (loaded && loaded.replay->header.sceneName != sceneName) loaded = LoadResult{std::nullopt, "a replay of another level"};
  if (!loaded) {
    if (error) *error = path.string() + ": " + loaded.error;
    return std::nullopt;
  }
  return std::move(loaded.replay);
}

bool ReplayStore::HasBest(const std::string& sceneName) const {
  std::error_code ec;
  return fs::is_regular_file(BestPath(sceneName), ec);
}

std::vector<fs::path> ReplayStore::Recent() const {
  std::vector<fs::path> out;
  for (auto& [n, path] : RecentFiles(folder_)) {
    if (out.size() == kRecentRuns) break;
    out.push_back(path);
  }
  return out;
}

ReplayStore::Kept ReplayStore::Keep(const Replay& replay) {
  Kept kept;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) {
    kept.problem = "cannot make " + folder_.string() + ": " + ec.message();
    return kept;
  }
  // Listed before the write, so the new file is not among them: with 20 old files the loop below
  // removes index 19, and 19 plus the new one remain.
  auto files = RecentFiles(folder_);
  const long long next = files.empty() ? 1 : files.front().first + 1;
  char name[40];
  std::snprintf(name, sizeof name, "%s%08lld%s", kRecentPrefix, next, kExtension);
  const std::string bytes = Encode(replay);
  std::string problem;
  if (engine::WriteFileAtomically(folder_ / name, bytes, &problem)) {
    kept.recent = folder_ / name;
    // The oldest beyond the last 20 go, the new one counted.
    for (std::size_t i = kRecentRuns - 1; i < files.size(); ++i) fs::remove(files[i].second, ec);
  } else {
    kept.problem = (folder_ / name).string() + ": " + problem;
  }

  // The kept best is read only for a won run; one that cannot be read counts as none and is
  // replaced. This happens even when the recent file failed, and `problem` then keeps the first
  // failure.
  const std::optional<Replay> best = replay.header.result == ReplayResult::Won ? LoadBest(replay.header.sceneName) : std::nullopt;
  if (replay.header.result == ReplayResult::Won && (!best || Beats(replay.header, best->header))) {
    if (engine::WriteFileAtomically(BestPath(replay.header.sceneName), bytes, &problem))
      kept.best = true;
    else if (kept.problem.empty())
      kept.problem = BestPath(replay.header.sceneName).string() + ": " + problem;
  }
  return kept;
}

}  // namespace Replays
