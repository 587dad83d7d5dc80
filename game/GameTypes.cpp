/*
 * Prepares the game's side of a new engine in three steps: it clears the process-wide state,
 * registers the components with their fields, checks and callable methods, and then connects the
 * handlers that run between parts of the game. Some types are listed here directly, while the
 * element, in-game, scripted-level and menu types come from functions of their own. The clearing
 * also removes event subscribers, so the connecting has to follow it.
 */
#include "game/GameTypes.h"

#include "engine/core/FieldChecks.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "game/RunState.h"
#include "game/elements/ElementTypes.h"
#include "game/elements/LevelElements.h"
#include "game/foundation/SoundController.h"
#include "game/ingame/InGameEvents.h"
#include "game/ingame/InGameTypes.h"
#include "game/level/CameraController.h"
#include "game/level/CameraObstacleFade.h"
#include "game/level/CameraShake.h"
#include "game/level/CameraSwitcher.h"
#include "game/level/DemoPath.h"
#include "game/level/GameManager.h"
#include "game/level/MobileTouch.h"
#include "game/level/PlayerController.h"
#include "game/progress/PlayerSkin.h"
#include "game/scripted/ScriptedLevelTypes.h"
#include "game/menu/MenuTypes.h"
#include "game/progress/LoadingSystem.h"
#include "game/progress/ServiceContainer.h"
#include "game/replay/BestRunGhost.h"
#include "game/replay/ReplayMoments.h"

namespace Game {

void RegisterGameTypes(engine::Engine& engine) {
  // Has to stay first. It empties subscriber lists such as LoadingSystem::LevelLoaded, so if it
  // ran after the Connect calls below, it would throw away what they had just subscribed to those
  // events.
  ResetRunState();
  engine::Registry& r = engine.registry();
  // The field strings in this function repeat the member names letter for letter, capitals
  // included, unlike the UI fields, which begin in lower case.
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
  r.Register<Player::PlayerController>("PlayerController")
      .Field("MoveForce", &Player::PlayerController::MoveForce)
      .Field("DragClamp", &Player::PlayerController::DragClamp)
      .Field("DragSmoothTime", &Player::PlayerController::DragSmoothTime)
      .Field("DragFallSmoothTime", &Player::PlayerController::DragFallSmoothTime)
      .Field("CameraShakeMultiplier", &Player::PlayerController::CameraShakeMultiplier)
      .Field("MinGroundRaycastDistance", &Player::PlayerController::MinGroundRaycastDistance)
      .Field("GroundLayerMask", &Player::PlayerController::GroundLayerMask);
  r.Register<Camera::CameraController>("CameraController")
      .Field("Distance", &Camera::CameraController::Distance)
      .Field("YOffset", &Camera::CameraController::YOffset)
      .Field("SmoothTime", &Camera::CameraController::SmoothTime)
      .Field("CollisionRadius", &Camera::CameraController::CollisionRadius)
      .Field("CollisionMask", &Camera::CameraController::CollisionMask)
      .Field("MinLookUpAngle", &Camera::CameraController::MinLookUpAngle)
      .Field("HorizontalLookSmoothTime", &Camera::CameraController::HorizontalLookSmoothTime)
      .Field("HorizontalLookAngle", &Camera::CameraController::HorizontalLookAngle);
  r.Register<Camera::CameraObstacleFade>("CameraObstacleFade")
      .Field("FadedOpacity", &Camera::CameraObstacleFade::FadedOpacity)
      .Field("FadeTime", &Camera::CameraObstacleFade::FadeTime)
      .Field("TargetRadius", &Camera::CameraObstacleFade::TargetRadius);
  // SwitchCamera is registered as a method so that it can be reached by name as well as from C++.
  r.Register<Camera::CameraSwitcher>("CameraSwitcher")
      .Field("Cameras", &Camera::CameraSwitcher::Cameras)
      .Method("SwitchCamera", &Camera::CameraSwitcher::SwitchCamera);
  // The strings given to TemplateWith are component names as registered above, "PlayerController"
  // and "CameraController", so renaming either registration means changing it here too.
  // GameGUIPrefab and Music carry a Required check; the material and the volumes have none.
  r.Register<System::GameManager>("GameManager")
      .Field("GameGUIPrefab", &System::GameManager::GameGUIPrefab, engine::check::Required())
      .Field("Player", &System::GameManager::Player, engine::check::TemplateWith{"PlayerController"})
      .Field("Camera", &System::GameManager::Camera, engine::check::TemplateWith{"CameraController"})
      .Field("DissolveMaterial", &System::GameManager::DissolveMaterial)
      .Field("PostProcessingVolumes", &System::GameManager::PostProcessingVolumes)
      .Field("Music", &System::GameManager::Music, engine::check::Required())
      .Method("PlayMusic", &System::GameManager::PlayMusic);
  r.Register<System::LoadingSystem>("LoadingSystem")
      .Field("Loading", &System::LoadingSystem::Loading)
      .Method("LoadScene", &System::LoadingSystem::LoadScene)
      .Method("Restart", &System::LoadingSystem::Restart);
  // Speed has to be above zero, and it is the one number in this function that carries a check.
  r.Register<Player::DemoPath>("DemoPath")
      .Field("Waypoints", &Player::DemoPath::Waypoints)
      .Field("Waits", &Player::DemoPath::Waits)
      .Field("Radius", &Player::DemoPath::Radius)
      .Field("Speed", &Player::DemoPath::Speed, engine::check::Positive());
  Player::RegisterPlayerSkinLoader(engine);
  // These functions add to the same registry as the list above, so a type name has to stay
  // distinct across all of them and the engine's own. The pressure button, for one, goes by
  // "PressureButton" because the UI already has "Button".
  RegisterElementTypes(r);
  RegisterInGameTypes(r);
  RegisterScriptedLevelTypes(r);
  RegisterMenuTypes(r);
  // The rooms above take part in the moments of the rooms below; the replays take the clocks
  // before the game manager starts the attempt.
  Replays::ConnectLoading();
  Replays::ConnectGhost();
  // Where an event calls its subscribers in the order they subscribed, moving this line above the
  // replays would let the game manager act before them.
  System::GameManager::ConnectLoading();
  ConnectLevelElements();
  ConnectInGameEvents();
}

}  // namespace Game
