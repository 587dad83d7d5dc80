/*
 * Replays the level's best run as a moving ball. The handler that ConnectGhost adds clears the
 * last attempt's state, loads the best run, keeps its header for BestAtStart and hands the run to
 * SpawnGhost. From then on GhostBall::LateUpdate poses the object with GhostPoseAt at the
 * attempt's time. The kept header and GhostBall::Instance are shared state, which ResetGhost also
 * clears.
 */
#include "game/replay/BestRunGhost.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "game/level/GameManager.h"
#include "game/progress/PlayerSkin.h"
#include "game/progress/SkinCatalogue.h"
#include "game/replay/ReplayPlayback.h"
#include "game/replay/ReplayRecorder.h"

namespace Replays {

namespace {

std::optional<ReplayHeader> g_bestAtStart;

// The best run of the level just loaded, from the recorder's store; empty without a recorder
// (a replay plays) or a readable best.
std::optional<Replay> LoadLevelBest() {
  ReplayRecorder* recorder = ReplayRecorder::Instance;
  if (!recorder || !recorder->enabled() || ReplayPlayback::Instance) return std::nullopt;
  const std::string scene = engine::Engine::Current().scenes().activeScene().path;
  std::string error;
  std::optional<Replay> best = recorder->store().LoadBest(scene, &error);
  if (!best && !error.empty()) std::fprintf(stderr, "ferrolune: no ghost for %s: %s\n", scene.c_str(), error.c_str());
  // A run that was not won, or that names another scene, counts as no best at all.
  if (best && (best->header.result != ReplayResult::Won || best->header.sceneName != scene)) return std::nullopt;
  return best;
}

void SpawnGhost(engine::Transform& ball, Replay best) {
  if (best.ghost.empty()) return;
  auto* look = ball.gameObject().GetComponentInChildren<engine::MeshRenderer>(true);
  if (!look) return;
  // A negative skin is raised to 0 first, as the cast would make it a huge index. An index past
  // the last skin loads null and falls back to skin 0.
  auto skin = Player::LoadSkin(static_cast<std::size_t>(std::max(best.header.skin, 0)));
  if (!skin) skin = Player::LoadSkin(0);
  if (!skin || !skin->Material) return;

  engine::GameObject& object = engine::CreateGameObject("Ghost");
  object.transform().SetLocalScale(look->transform().lossyScale());
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.mesh = look->DrawMesh();
  renderer.SetSharedMaterial(skin->Material);
  renderer.castShadows = false;
  renderer.receiveShadows = false;
  renderer.opacity = GhostBall::kOpacity;

  auto& ghost = object.AddComponent<GhostBall>();
  ghost.Samples = std::move(best.ghost);
  ghost.StartTime = engine::Time::time();
  GhostBall::Instance = &ghost;
  ghost.LateUpdate();  // at the start from the first frame on
}

}  // namespace

// Subtracted in double and only then narrowed, so the rounding falls on the short difference and
// not on the whole clock.
float GhostBall::AttemptTime() const { return static_cast<float>(engine::Time::time() - StartTime); }

void GhostBall::LateUpdate() {
  engine::Vec3 position;
  engine::Quat rotation;
  const float t = AttemptTime();
  // Also guards Samples.back() below, since an empty list returns here.
  if (!GhostPoseAt(Samples, t, position, rotation)) return;
  transform().SetPositionAndRotation(position, rotation);
  // Past the best run's end it fades where it stopped.
  const float over = t - Samples.back().time;
  if (auto* renderer = gameObject().GetComponent<engine::MeshRenderer>()) {
    // Until the run ends `over` is negative and the clamp gives 1. A quarter second past the end
    // fade is 0.75 and the opacity 0.45 * 0.75 = 0.3375.
    const float fade = std::clamp(1 - over / kFadeSeconds, 0.0f, 1.0f);
    renderer->opacity = kOpacity * fade;
    if (fade <= 0) renderer->SetEnabled(false);
  }
}

bool GhostShown() { return engine::Preferences::GetInt(kGhostPreference, 1) != 0; }

const std::optional<ReplayHeader>& BestAtStart() { return g_bestAtStart; }

void ConnectGhost() {
  System::GameManager::DecorationWakes += [](engine::Transform& ball) {
    g_bestAtStart.reset();
    GhostBall::Instance = {};
    std::optional<Replay> best = LoadLevelBest();
    if (!best) return;
    // Copied before the run is moved into SpawnGhost, and kept even when the ghost is hidden or
    // cannot be spawned.
    g_bestAtStart = best->header;
    if (GhostShown()) SpawnGhost(ball, std::move(*best));
  };
}

void ResetGhost() {
  g_bestAtStart.reset();
  GhostBall::Instance = {};
}

}  // namespace Replays
