#pragma once
// The executable's options.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool help = false;
  bool version = false;
  std::filesystem::path assets;
  std::filesystem::path dataDir;
  std::optional<int> level;
  // A scene file from anywhere, played as the level after the build's own (test levels).
  std::filesystem::path scene;
  bool headless = false;
  bool noRender = false;  // with headless: every system but drawing, no GL context
  int width = 1280;
  int height = 720;
  std::optional<std::int64_t> frames;
  std::optional<float> fixedDeltaTime;
  std::uint64_t seed = 0;
  std::filesystem::path inputScript;
  bool autopilot = false;
  // With autopilot: steer as a first-time player with keys would.
  bool newcomer = false;
  // With autopilot: attempts at most, a new one after each loss.
  int attempts = 1;
  std::filesystem::path screenshot;
  std::filesystem::path report;
  // A recorded run to play back instead of the player's input.
  std::filesystem::path replay;
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws UsageError for an unknown option or a bad value.
Options ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace app
