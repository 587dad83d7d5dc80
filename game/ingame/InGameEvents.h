#pragma once
// The in-game windows take part in the level's moments: the HUD shows the attempt's points,
// the win and lose windows open when the game manager says so, and the letterbox frames the
// camera switcher's cuts.

namespace Game {

// Subscribes the in-game windows to the game manager's and the camera switcher's moments, for
// this run.
void ConnectInGameEvents();

}  // namespace Game
