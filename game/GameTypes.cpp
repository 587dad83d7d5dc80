#include "game/GameTypes.h"

#include "engine/core/Engine.h"
#include "game/level/CameraShake.h"

namespace Game {

void RegisterGameTypes(engine::Engine& engine) {
  engine::Registry& r = engine.registry();
  r.Register<Camera::CameraShake>("CameraShake")
      .Field("MaxPosShake", &Camera::CameraShake::MaxPosShake)
      .Field("MaxRotShake", &Camera::CameraShake::MaxRotShake)
      .Field("Frequency", &Camera::CameraShake::Frequency)
      .Field("TraumaExponent", &Camera::CameraShake::TraumaExponent);
}

}  // namespace Game
