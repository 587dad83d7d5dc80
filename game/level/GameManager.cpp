/*
 * Carries one level attempt from spawn to stored result. ResetData builds the ball, camera rig and
 * GUI anew and subscribes OnReceivePoint, OnWin and OnLose to the new ball's events. From then on
 * those events drive the rest, and the static moments pass each step on to listeners. IsDead and
 * HasWon on the ball decide which outcome counts, while Points and StartTime feed SaveLevelData,
 * which merges the run into the save record. The dissolve material outlives the attempts, so each
 * reset puts it back first.
 */
#include "game/level/GameManager.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldChecks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Preferences.h"
#include "game/foundation/AccessibilityPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/Shader.h"
#include "game/foundation/CoroutineExtension.h"
#include "game/level/CameraController.h"
#include "game/level/ControlBindings.h"
#include "game/level/ControlSettings.h"
#include "game/level/PlayerController.h"
#include "game/progress/LoadingSystem.h"
#include "game/progress/PlayerSkin.h"
#include "game/progress/SaturatingAdd.h"
#include "game/progress/SaveRecord.h"
#include "game/progress/SaveSystem.h"
#include "game/progress/ServiceContainer.h"
#include "game/progress/SkinCatalogue.h"

namespace System {

namespace {

using Coroutine::CoroutineExtension;

// The "_Dissolve" value at which the death dissolve starts and to which the overlay returns; the
// other end of both tweens is 0.
constexpr float kCovered = 1.5f;

// Older saves may hold fewer levels than the build has.
LevelData& EntryAt(SaveData& data, std::int32_t index) {
  // A record with 3 entries asked for index 5 grows to 6. The index must not be negative, since
  // the cast would make it huge.
  if (static_cast<std::size_t>(index) >= data.LevelDataArray.size())
    data.LevelDataArray.resize(static_cast<std::size_t>(index) + 1);
  // Growing the array can move its entries, so use this reference before the next EntryAt call.
  return data.LevelDataArray[static_cast<std::size_t>(index)];
}

}  // namespace

int GameManager::Dissolve() {
  // The static local looks the id up on the first call only; the tweens ask for it at every step.
  static const int id = engine::Shader::PropertyToID("_Dissolve");
  return id;
}

// The moments are static, so their subscribers outlast the objects of a run unless they are
// dropped here.
void GameManager::ClearMoments() {
  DecorationWakes.Clear();
  EnemiesArm.Clear();
  PointsChanged.Clear();
  WinShown.Clear();
  EnemiesWin.Clear();
  LoseShown.Clear();
  EnemiesStop.Clear();
}

// Call it once a run: every call adds another handler, and two would spawn two balls. Instance is
// looked up when the event fires, so a manager must exist by then.
void GameManager::ConnectLoading() {
  LoadingSystem::LevelLoaded += [] { Instance->ResetData(); };
}

void GameManager::Awake() {
  if (Instance && Instance.Get() != this) {
    engine::Destroy(gameObject());
  } else {
    Instance = this;
    // The player's controls, once a run: a bad entry is named and falls back to its default.
    Player::ControlSettings::LoadAndWarn();
    Player::ControlBindings::LoadAndApply();
    Accessibility::ApplyTextSize();
  }
  engine::DontDestroyOnLoad(gameObject());
  MusicSource = gameObject().GetComponent<engine::AudioSource>();
  PlayMusic();
}

void GameManager::PlayMusic() {
  if (Music.empty()) engine::FailField(*this, "Music", "an empty list: this needs at least one asset");
  // A track with no sound in it (a file cut short, named when it loaded) is passed over.
  std::vector<std::shared_ptr<engine::AudioClip>> playable;
  for (const auto& track : Music)
    if (track && track->samples() > 0) playable.push_back(track);
  // Returning here also schedules no further call, so the music stays silent.
  if (playable.empty()) return;
  const auto& clip = playable[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(playable.size())))];
  MusicSource->PlayOneShot(clip);
  // The method schedules itself for the end of the clip, which keeps the music going. The call is
  // by name, so a rename must change this string too.
  Invoke("PlayMusic", clip->length());
}

void GameManager::ResetData() {
  Points = 0;
  ProgressSaved = true;
  NewBest = false;
  StartTime = engine::Time::Now();

  engine::GameObject* start = engine::FindWithTag("Start");
  if (!start)
    throw engine::ContentError(engine::Engine::Current().scenes().activeScene().path, "", "",
                               "the level has no object tagged \"Start\"");
  const engine::Vec3 startPosition = start->transform().position();
  const engine::Vec3 startForward = start->transform().forward();
  const engine::Vec3 spawn = startPosition + engine::math::Up * 0.4f;
  const engine::Quat none(1, 0, 0, 0);

  engine::GameObject& ball = engine::Instantiate(*Player, spawn, none);
  engine::Transform& ballTransform = ball.transform();

  engine::GameObject& rig = engine::Instantiate(*Camera, engine::Vec3(0), none);
  auto& follow = *rig.GetComponent<Camera::CameraController>();
  follow.Target = ballTransform;
  // Behind the start and above it: facing +z from the origin, with Distance.x 5 and YOffset.x 3,
  // the rig begins at (0, 3, -5).
  rig.transform().SetPosition(startPosition - startForward * follow.Distance.x + engine::math::Up * follow.YOffset.x);

  engine::Instantiate(*GameGUIPrefab, engine::Vec3(0), none);

  // PlayerController::Awake sets this Instance, so the ball has to be instantiated first.
  auto& player = *Player::PlayerController::Instance;
  player.OnReceivePoint += [this](std::int32_t points) { OnReceivePoint(points); };

  const SaveData data = LoadOrRecreate();
  // The record read was repaired to a skin the folder holds; skin 0 covers one made in memory.
  Skin = std::max(data.CurrentActiveSkin, 0);
  auto skin = Player::LoadSkin(static_cast<std::size_t>(Skin));
  if (!skin) {
    // Skin must name what the ball really wears, so it follows the fallback.
    Skin = 0;
    skin = Player::LoadSkin(0);
  }
  if (!skin) throw engine::ContentError("resources/PlayerSkins", "", "", "the folder holds no .skin file");

  if (PlayerDeadMaterialCoroutine) PlayerDeadMaterialCoroutine->Stop();
  // A death in the previous attempt leaves this shared material part-way or bare, so it is reset
  // before the new ball wears it.
  DissolveMaterial->SetFloat(Dissolve(), kCovered);
  player.SetMaterials({DissolveMaterial, skin->Material});

  engine::GameObject& effects = engine::CreateGameObject("PostProcessing");
  for (const PostProcessingVolume& entry : PostProcessingVolumes) {
    // Only a stored 1 switches an effect on; an absent key reads as 0.
    if (engine::Preferences::GetInt(entry.Key, 0) != 1) continue;
    effects.AddComponent<engine::PostProcessVolume>().profile = entry.Profile;
  }

  DecorationWakes.Invoke(ballTransform);

  player.OnWin += [this] { OnWin(); };
  // PlayerController::Start adds its own OnLose handler, which acts only if IsDead is set, so this
  // one must be subscribed before it.
  player.OnLose += [this] { OnLose(); };

  EnemiesArm.Invoke(ballTransform);
}

void GameManager::OnReceivePoint(std::int32_t points) {
  Points = SaturatingAdd(Points, points);
  // Listeners get the new total, not the gain: 4 points and a gem send 5.
  PointsChanged.Invoke(Points);
}

void GameManager::OnWin() {
  auto& player = *Player::PlayerController::Instance;
  // The first outcome stands: touching a deadly object after a win, or a second one after dying,
  // changes nothing.
  if (player.IsDead || player.HasWon) return;
  player.HasWon = true;
  // Saving comes before WinShown because it sets ProgressSaved and NewBest, which describe this
  // win.
  SaveLevelData();
  WinShown.Invoke();
  EnemiesWin.Invoke();
}

void GameManager::OnLose() {
  auto& player = *Player::PlayerController::Instance;
  if (player.IsDead || player.HasWon) return;
  player.IsDead = true;
  LoseShown.Invoke();
  EnemiesStop.Invoke();

  // The death dissolve: the skin burns away in one second, then the bare overlay fades back.
  auto material = DissolveMaterial;
  // The value runs from 1.5 through 0.75 at half time to 0.
  PlayerDeadMaterialCoroutine =
      CoroutineExtension::CreateCoroutine(*this, 1, [material](float t) { material->SetFloat(Dissolve(), kCovered + (0 - kCovered) * t); })
          ->SetTimescale(CoroutineExtension::ScaledFrameTime);
  PlayerDeadMaterialCoroutine->OnComplete([this, material] {
    // The ball is looked up again because it may be gone by the time the tween completes.
    if (auto* ball = Player::PlayerController::Instance.Get()) ball->SetMaterials({material});
    // Kept in the same member, so ResetData can stop whichever half is running.
    PlayerDeadMaterialCoroutine =
        CoroutineExtension::CreateCoroutine(*this, 1, [material](float t) { material->SetFloat(Dissolve(), 0 + kCovered * t); })
            ->SetTimescale(CoroutineExtension::ScaledFrameTime);
  });
}

LevelData GameManager::SaveLevelData() {
  GameManager& manager = *Instance;
  SaveData data = LoadOrRecreate();
  const std::int32_t scene = LoadingSystem::CurrentScene;
  const bool hasOld = scene >= 0 && static_cast<std::size_t>(scene) < data.LevelDataArray.size();
  // A copy, because the entry is overwritten below while the old best is still needed.
  const LevelData old = hasOld ? data.LevelDataArray[static_cast<std::size_t>(scene)] : LevelData();

  // Points and time are kept as separate bests: an old 10 points in 30 and a run of 8 in 25 store
  // 10 and 25.
  const std::int32_t points = std::max(manager.Points, hasOld ? old.Points : 0);
  manager.FinishTime = engine::Time::Now();
  const double elapsed = manager.FinishTime - manager.StartTime;
  const double time = hasOld && std::abs(old.Time) > 0.01 ? std::min(elapsed, old.Time) : elapsed;

  // A stored time within 0.01 of zero means the level has not been won yet, so a first win is no
  // new best.
  const bool wonBefore = hasOld && std::abs(old.Time) > 0.01;
  manager.NewBest = wonBefore && (manager.Points > old.Points || (manager.Points == old.Points && elapsed < old.Time));

  const LevelData result(points, time);
  if (!SavesProgress) {
    manager.NewBest = false;
    return result;
  }
  EntryAt(data, scene) = result;
  // Each saved win adds its own points to the total, even when the level's best stays as it was.
  data.Points = SaturatingAdd(data.Points, manager.Points);
  if (LoadingSystem::Instance->CanLoadNextLevel()) EntryAt(data, scene + 1).Unlocked = true;
  ServiceContainer::Instance->IncreaseAd(data);
  // The old file stays and Save has said why; the run is still won on screen, but not as kept.
  try {
    SaveSystem::Save(data, manager.Points);
    manager.ProgressSaved = true;
  } catch (const std::exception&) {
    manager.ProgressSaved = false;
  }
  return result;
}

}  // namespace System
