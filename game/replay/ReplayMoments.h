#pragma once
// Connects the recorder and the playback to the loading system's level-loaded moment, ahead of
// the game manager's start of the attempt: the clocks and the random source are taken (or put
// back) before the attempt draws from them.

namespace Replays {

void ConnectLoading();

}  // namespace Replays
