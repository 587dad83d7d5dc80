#pragma once
// The game's process-wide state: the static instances, counters and once-a-run notes. A run
// starts from none of the last run's state (RegisterGameTypes clears it for each new engine).

namespace Game {

void ResetRunState();

}  // namespace Game
