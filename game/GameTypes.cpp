#include "game/GameTypes.h"

#include "engine/core/Engine.h"
#include "game/foundation/SoundController.h"
#include "game/level/CameraShake.h"
#include "game/level/MobileTouch.h"
#include "game/progress/ServiceContainer.h"

namespace Game {

void RegisterGameTypes(engine::Engine& engine) {
  engine::Registry& r = engine.registry();
  r.Register<Audio::SoundController>("SoundController").Field("Sounds", &Audio::SoundController::Sounds);
  r.Register<Camera::CameraShake>("CameraShake")
      .Field("MaxPosShake", &Camera::CameraShake::MaxPosShake)
      .Field("MaxRotShake", &Camera::CameraShake::MaxRotShake)
      .Field("Frequency", &Camera::CameraShake::Frequency)
      .Field("TraumaExponent", &Camera::CameraShake::TraumaExponent);
  r.Register<Player::MobileTouch>("MobileTouch")
      .Field("TakeInput", &Player::MobileTouch::TakeInput)
      .Field("Left", &Player::MobileTouch::Left)
      .Field("Right", &Player::MobileTouch::Right)
      .Field("Padding", &Player::MobileTouch::Padding)
      .Field("ReleaseTime", &Player::MobileTouch::ReleaseTime)
      .Field("FadeTime", &Player::MobileTouch::FadeTime);
  r.Register<System::ServiceContainer>("ServiceContainer");
}

}  // namespace Game
