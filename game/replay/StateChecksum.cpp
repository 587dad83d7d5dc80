/*
 * Folds the ball's motion and flags, the points and, in StateChecksum, the active rigidbodies into
 * one 64-bit FNV-1a hash, so that two states can be compared by a single number. Each byte depends
 * on those before it, so the order of the Add calls and of the visited bodies is part of the
 * result.
 */
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerController.h"
#include "game/replay/ReplayPlayback.h"

namespace Replays {

namespace {

struct Fold {
  std::uint64_t h = 14695981039346656037ull;
  void Bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void Add(const T& v) {
    // Hashes the raw bytes, so even 0.0 and -0.0 differ; a type with padding must not be added.
    Bytes(&v, sizeof v);
  }
};

void AddBall(Fold& f) {
  if (const auto& ball = Player::PlayerController::Instance) {
    f.Add(ball->transform().position());
    f.Add(ball->transform().rotation());
    f.Add(ball->body().velocity());
    f.Add(ball->body().angularVelocity());
    f.Add(ball->IsDead);
    f.Add(ball->HasWon);
  }
  if (const auto& manager = System::GameManager::Instance) f.Add(manager->Points);
}

}  // namespace

std::uint64_t BallChecksum() {
  Fold f;
  AddBall(f);
  return f.h;
}

std::uint64_t StateChecksum() {
  Fold f;
  AddBall(f);
  engine::Engine::Current().world().ForEachObjectOfType<engine::Rigidbody>([&f](engine::Rigidbody& body) {
    if (!body.gameObject().activeInHierarchy()) return;
    f.Add(body.transform().position());
    f.Add(body.transform().rotation());
    f.Add(body.velocity());
    f.Add(body.angularVelocity());
  });
  return f.h;
}

}  // namespace Replays
