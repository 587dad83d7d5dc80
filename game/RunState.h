#pragma once
// The game's process-wide state: the static instances, counters, once-a-run notes and the
// subscribers of the static events between rooms. A run starts from none of the last run's
// state (RegisterGameTypes clears it for each new engine, then connects the rooms again).

namespace Game {

void ResetRunState();

}  // namespace Game
