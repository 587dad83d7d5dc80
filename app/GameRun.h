#pragma once
// One run of the game as the command line asks for it: the engine with its runtime modules and
// the game's types, the menu scene, then the level asked for, the autopilot and the frame loop,
// and at the end the screenshot and the report.

#include <memory>
#include <stdexcept>
#include <string>

#include "app/AutopilotWatchdog.h"
#include "app/CommandLine.h"
#include "app/FrameStats.h"
#include "app/GameSession.h"
#include "app/Runtime.h"

namespace engine {
class Engine;
}

namespace Replays {
class ReplayPlayback;
class ReplayWatch;
}

namespace app {

class Autopilot;

// A replay file that cannot be read or played in this game; its one line names the file.
class ReplayRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class GameRun {
 public:
  // Throws engine::ContentError for broken content, engine::WindowError when no window opens,
  // ReplayRefused for a replay that cannot be played here,
  // UsageError for a level the build does not have or a named file or folder that is missing,
  // std::invalid_argument for a broken save key setting, std::runtime_error when the data folder
  // cannot be made.
  explicit GameRun(const Options& options);
  ~GameRun();

  // Runs one frame; false once the run is over: quit, the frame limit, a moment after the
  // autopilot's attempt was decided, or a fatal content error (see error()).
  bool Frame();
  // Writes the screenshot and the report; the process's exit code.
  int Finish();

  engine::Engine& engine() { return *engine_; }
  // The window and renderer; null when the run draws nothing.
  engine::RenderModule* render() { return runtime_.render; }
  const GameSession& session() const { return session_; }
  // The fatal error that ended the run, if one did.
  const std::string& error() const { return error_; }

 private:
  // After the autopilot's loss: restarts the level while attempts are left; false when none are.
  bool TryAgain();
  void RunUnshownFrames();

  Options options_;
  std::unique_ptr<engine::Engine> engine_;
  Runtime runtime_;
  GameSession session_;
  FrameStats stats_;
  std::string error_;
  int errorStatus_ = 1;  // 2 for a command-line error found while running, 3 for a held autopilot
  Autopilot* autopilot_ = nullptr;
  Replays::ReplayPlayback* playback_ = nullptr;
  Replays::ReplayWatch* watch_ = nullptr;
  AutopilotWatchdog watchdog_;
  int restartedAfter_ = 0;  // the attempt whose loss already asked for a restart
};

}  // namespace app
