/*
 * Binds each element class to the type name it has in scene and prefab files, and its members to
 * their field names. The strings are what those files refer to, so renaming a C++ member leaves
 * existing scenes valid as long as its string stays. Members that are filled in at run time have
 * no entry here.
 */
#include "game/elements/ElementTypes.h"

#include "engine/core/FieldChecks.h"
#include "engine/core/Registry.h"
#include "engine/render/Material.h"
#include "game/elements/Button.h"
#include "game/elements/ButtonPressIndicator.h"
#include "game/elements/Crate.h"
#include "game/elements/Door.h"
#include "game/elements/EnemyController.h"
#include "game/elements/EnemySystem.h"
#include "game/elements/Flag.h"
#include "game/elements/InteractiveFoliage.h"
#include "game/elements/Pickup.h"
#include "game/elements/Platform.h"
#include "game/elements/Spinner.h"
#include "game/elements/Teleporter.h"
#include "game/elements/TeleporterMarks.h"
#include "game/elements/Trigger.h"

namespace Game {

// The local using declarations shorten classes that sit in a namespace of their own name, such as
// Door::Door. Plain engine::Event members, such as the door's OnOpen, are left to code; the
// EventList members are registered.
void RegisterElementTypes(engine::Registry& r) {
  using Elements::Trigger::Trigger;
  r.Register<Trigger>("Trigger")
      .Field("ColliderMask", &Trigger::ColliderMask)
      .Field("OnTriggerEnterColor", &Trigger::OnTriggerEnterColor)
      .Field("OnTriggerExitColor", &Trigger::OnTriggerExitColor)
      .Field("OnEnterEvent", &Trigger::OnEnterEvent)
      .Field("OnExitEvent", &Trigger::OnExitEvent);

  using Prefabs::Elements::Pickup::Pickup;
  r.Register<Pickup>("Pickup").Field("OnPickupEvent", &Pickup::OnPickupEvent);

  // No fields to author: the flag finds the current ball through PlayerController::Instance.
  r.Register<Objects::Flag>("Flag");
  r.Register<Objects::Crate>("Crate").Field("ForceMultiplier", &Objects::Crate::ForceMultiplier);
  // BobHeight counts to each side of the rest position, so 0.08 means 0.16 metres of travel in
  // all.
  r.Register<Objects::Spinner>("Spinner")
      .Field("DegreesPerSecond", &Objects::Spinner::DegreesPerSecond)
      .Field("BobHeight", &Objects::Spinner::BobHeight)
      .Field("BobPeriod", &Objects::Spinner::BobPeriod);

  // Only the material is authored; the ball arrives later through ActivatePhysics.
  r.Register<World::InteractiveFoliage>("InteractiveFoliage").Field("Grass", &World::InteractiveFoliage::Grass);

  using Enemy::EnemyController;
  // Target is absent because an enemy gets the ball through SetEnemy when it is armed.
  r.Register<EnemyController>("EnemyController")
      .Field("MoveForce", &EnemyController::MoveForce)
      .Field("PushForce", &EnemyController::PushForce)
      .Field("StopOnEnterTrigger", &EnemyController::StopOnEnterTrigger)
      .Field("HitMask", &EnemyController::HitMask)
      .Field("MaterialOnTrigger", &EnemyController::MaterialOnTrigger)
      .Method("StopEnemy", &EnemyController::StopEnemy)
      .Method("SetTrigger", &EnemyController::SetTrigger);

  using Enemy::EnemySystem;
  // EnemyCountInTrigger is the number required, not the running count, which is private and starts
  // at 0.
  r.Register<EnemySystem>("EnemySystem")
      .Field("EnemyCountInTrigger", &EnemySystem::EnemyCountInTrigger)
      .Field("OnAllInTrigger", &EnemySystem::OnAllInTrigger)
      .Method("RegisterEnemyInTrigger", &EnemySystem::RegisterEnemyInTrigger);

  using Elements::Platform::Platform;
  // MoveSpeed must be positive because a leg's tween step is speed / distance: a speed of 0 gives
  // a step of 0, which never completes, and the platform would stay on that leg. WaitTime needs no
  // such check, since 0 or less yields the largest finite step and the next leg follows almost at
  // once. An empty MovePoints leaves the platform standing.
  r.Register<Platform>("Platform")
      .Field("MoveSpeed", &Platform::MoveSpeed, engine::check::Positive())
      .Field("WaitTime", &Platform::WaitTime)
      .Field("Cycle", &Platform::Cycle)
      .Field("MovePoints", &Platform::MovePoints)
      .Field("EaseType", &Platform::EaseType);

  // "Button" names the UI's button in scene files.
  using Prefabs::Elements::Button::Button;
  r.Register<Button>("PressureButton")
      .Field("DefaultPosY", &Button::DefaultPosY)
      .Field("PressedPosY", &Button::PressedPosY)
      .Field("PushSpeed", &Button::PushSpeed, engine::check::Positive())
      .Field("EaseType", &Button::EaseType)
      .Field("OnPushedEvent", &Button::OnPushedEvent)
      .Field("OnReleasedEvent", &Button::OnReleasedEvent);
  using Prefabs::Elements::Button::ButtonPressIndicator;
  r.Register<ButtonPressIndicator>("ButtonPressIndicator")
      .Field("Glow", &ButtonPressIndicator::Glow)
      .Field("Rim", &ButtonPressIndicator::Rim)
      .Field("Ring", &ButtonPressIndicator::Ring)
      .Field("GlowColor", &ButtonPressIndicator::GlowColor)
      .Field("DotOffColor", &ButtonPressIndicator::DotOffColor)
      .Field("DotOnColor", &ButtonPressIndicator::DotOnColor)
      .Field("LitDotScale", &ButtonPressIndicator::LitDotScale);

  using Prefabs::Elements::Door::Door;
  // Open is the starting state as well as the live one: Awake puts the panel at OpenPos when it is
  // true. SlideSpeed has to be positive for the same reason as the platform's MoveSpeed.
  r.Register<Door>("Door")
      .Field("DoorTransform", &Door::DoorTransform)
      .Field("ClosePos", &Door::ClosePos)
      .Field("OpenPos", &Door::OpenPos)
      .Field("Open", &Door::Open)
      .Field("SlideSpeed", &Door::SlideSpeed, engine::check::Positive())
      .Field("EaseType", &Door::EaseType)
      .Method("OpenDoor", &Door::OpenDoor)
      .Method("CloseDoor", &Door::CloseDoor);

  using Elements::Teleporter::Teleporter;
  // _maxSize is private, so it goes through its setter instead of a member pointer. Destination
  // works one way; a round trip needs it set on both pads.
  r.Register<Teleporter>("Teleporter")
      .Field("Destination", &Teleporter::Destination)
      .Field("DistanceOnSpawn", &Teleporter::DistanceOnSpawn)
      .Property<engine::Vec3>("_maxSize", [](Teleporter& t, const engine::Vec3& v) { t.SetMaxSize(v); });
  using Elements::Teleporter::TeleporterLinkMarks;
  r.Register<TeleporterLinkMarks>("TeleporterLinkMarks").Field("Colors", &TeleporterLinkMarks::Colors);
}

}  // namespace Game
