#pragma once
// The level's elements in each attempt the game manager starts: the grass of the root object
// "Decoration" wakes around the ball, and the enemies under the root object "Enemies"
// (inactive ones included, in hierarchy order) are armed, stopped when the ball dies and
// turned into triggers after a win.

#include <vector>

#include "engine/core/Object.h"

namespace Enemy {
class EnemyController;
}

namespace Game {

// Subscribes the elements to the game manager's moments, for this run.
void ConnectLevelElements();

// The enemies armed in the current attempt.
const std::vector<engine::Ref<Enemy::EnemyController>>& ArmedEnemies();

}  // namespace Game
