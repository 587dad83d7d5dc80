/*
 * Subscribes one handler to the level-loaded event, which begins the playback's attempt before the
 * recorder's, each if its instance exists.
 */
#include "game/replay/ReplayMoments.h"

#include "game/progress/LoadingSystem.h"
#include "game/replay/ReplayPlayback.h"
#include "game/replay/ReplayRecorder.h"

namespace Replays {

void ConnectLoading() {
  System::LoadingSystem::LevelLoaded += [] {
    if (ReplayPlayback::Instance) ReplayPlayback::Instance->BeginAttempt();
    if (ReplayRecorder::Instance) ReplayRecorder::Instance->BeginAttempt();
  };
}

}  // namespace Replays
