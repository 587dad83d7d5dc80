#pragma once
// The save record every reader starts from.

#include "game/progress/SaveData.h"

namespace System {

// The record in the save file, recreated when it cannot be read; a default one in memory
// when even that fails, so the game can always go on.
SaveData LoadOrRecreate();

}  // namespace System
