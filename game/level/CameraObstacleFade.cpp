/*
 * Fades renderers that stand between the camera and the ball, then brings them back. Each
 * LateUpdate clears the covering marks, draws five sample lines from the eye to the ball and asks
 * Covers about the enabled renderers on layers the camera draws. Track marks or adds the ones that
 * cover, and Step moves the opacities and drops entries that are opaque again. _eye, _samples,
 * _below and the reach box are set up before Covers reads them.
 */
#include "game/level/CameraObstacleFade.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Bounds.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldText.h"
#include "game/level/CameraController.h"

namespace Camera {

namespace {

// Slab test of the segment from a to b against the box centre ± extents.
bool SegmentCrossesBox(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& center, const engine::Vec3& extents) {
  const engine::Vec3 d = b - a;
  // t0 and t1 bound the part of the segment inside the slabs tested so far. A segment from x = 0
  // to 10 against a box from 4 to 6 leaves 0.4 to 0.6; if another axis leaves no overlap, it
  // misses.
  float t0 = 0, t1 = 1;
  for (int i = 0; i < 3; ++i) {
    const float lo = center[i] - extents[i], hi = center[i] + extents[i];
    // A segment parallel to this slab would divide by almost zero, so it is enough to check that
    // it starts between the faces.
    if (std::abs(d[i]) < 1e-7f) {
      if (a[i] < lo || a[i] > hi) return false;
      continue;
    }
    float ta = (lo - a[i]) / d[i], tb = (hi - a[i]) / d[i];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

bool InsideBox(const engine::Vec3& p, const engine::Vec3& center, const engine::Vec3& extents) {
  const engine::Vec3 d = glm::abs(p - center);
  return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

}  // namespace

bool CameraObstacleFade::Crosses(const engine::Renderer& renderer, const engine::Vec3& from, const engine::Vec3& to) {
  auto mesh = renderer.DrawMesh();
  if (!mesh) return false;
  const engine::Bounds world = renderer.bounds();
  if (!SegmentCrossesBox(from, to, world.center, world.extents)) return false;
  // The world box of a turned object is loose: the line is tested in its own space too.
  const engine::Mat4 toLocal = renderer.transform().worldToLocalMatrix();
  const engine::Bounds local = mesh->bounds();
  // Moving both end points into local space lets the same axis-aligned test serve a turned object.
  return SegmentCrossesBox(engine::Vec3(toLocal * engine::Vec4(from, 1)), engine::Vec3(toLocal * engine::Vec4(to, 1)),
                           local.center, local.extents);
}

bool CameraObstacleFade::Holds(const engine::Renderer& renderer, const engine::Vec3& point) {
  auto mesh = renderer.DrawMesh();
  if (!mesh) return false;
  const engine::Bounds local = mesh->bounds();
  const engine::Mat4 toLocal = renderer.transform().worldToLocalMatrix();
  return InsideBox(engine::Vec3(toLocal * engine::Vec4(point, 1)), local.center, local.extents);
}

void CameraObstacleFade::Awake() {
  _faded.reserve(32);
  _seen.reserve(512);
  // The fade only changes what is drawn: a run that draws nothing (--no-render, the null
  // renderer) skips the walk over every renderer.
  engine::Engine* engine = engine::Engine::TryCurrent();
  const engine::RenderModule* render = engine ? engine->FindModule<engine::RenderModule>() : nullptr;
  _drawn = render && !render->IsNull();
}

engine::Transform* CameraObstacleFade::Followed() const {
  CameraController* rig = CameraController::Instance.Get();
  return rig ? rig->Target.Get() : nullptr;
}

const engine::Bounds& CameraObstacleFade::WorldBox(const engine::Renderer& renderer, const engine::Mesh& mesh,
                                                   std::size_t slot) {
  if (slot >= _seen.size()) _seen.resize(slot + 1);
  Seen& seen = _seen[slot];
  const std::uint64_t version = renderer.transform().Version();
  const engine::Bounds local = mesh.bounds();
  // Slots follow the walk's order, so a renderer added or removed can shift the others; comparing
  // the renderer, mesh, transform version and local box catches that as well as movement or a
  // changed mesh.
  if (seen.renderer != &renderer || seen.mesh != &mesh || seen.version != version ||
      seen.local.center != local.center || seen.local.extents != local.extents)
    seen = {&renderer, &mesh, version, local, renderer.bounds()};
  return seen.world;
}

bool CameraObstacleFade::Covers(const engine::Renderer& renderer, const engine::Transform& target, std::size_t slot) {
  auto mesh = renderer.DrawMesh();
  if (!mesh) return false;
  // The world box first: most renderers lie off every line, and it takes no inverse.
  const engine::Bounds world = WorldBox(renderer, *mesh, slot);
  // Rejects a box that lies wholly outside the one around all five lines, before any line is
  // tested.
  if (glm::any(glm::lessThan(world.max(), _reachMin)) || glm::any(glm::greaterThan(world.min(), _reachMax)))
    return false;
  if (renderer.transform().IsChildOf(target)) return false;  // the ball and its overlays
  bool near = false;
  for (const engine::Vec3& s : _samples) near = near || SegmentCrossesBox(_eye, s, world.center, world.extents);
  if (!near) return false;
  // The world box of a turned object is loose: the lines are tested in its own space too,
  // and the floor the ball rolls on never covers it.
  const engine::Mat4 toLocal = renderer.transform().worldToLocalMatrix();
  const engine::Bounds local = mesh->bounds();
  // A renderer whose box holds the point just under the ball counts as floor.
  if (InsideBox(engine::Vec3(toLocal * engine::Vec4(_below, 1)), local.center, local.extents)) return false;
  const engine::Vec3 eye(toLocal * engine::Vec4(_eye, 1));
  // One and the same line must cross both boxes; crossing the world box with one sample and the
  // local box with another is not enough.
  for (const engine::Vec3& s : _samples)
    if (SegmentCrossesBox(_eye, s, world.center, world.extents) &&
        SegmentCrossesBox(eye, engine::Vec3(toLocal * engine::Vec4(s, 1)), local.center, local.extents))
      return true;
  return false;
}

void CameraObstacleFade::Track(engine::Renderer& renderer) {
  // A renderer already in the list is only marked again, so it has one entry and Step moves its
  // opacity once a frame.
  for (Faded& f : _faded)
    if (f.renderer.Get() == &renderer) {
      f.covering = true;
      return;
    }
  _faded.push_back({engine::Ref<engine::Renderer>(renderer), true});
}

void CameraObstacleFade::LateUpdate() {
  if (!_drawn) return;
  for (Faded& f : _faded) f.covering = false;
  engine::Transform* target = Followed();
  engine::Engine* engine = engine::Engine::TryCurrent();
  if (target && engine) {
    const engine::Transform& eye = transform();
    _eye = eye.position();
    const engine::Vec3 ball = target->position();
    // The four outer samples sit at 80 percent of the radius, inside the ball's outline, so an
    // object that just grazes its edge does not count.
    const float r = TargetRadius * 0.8f;
    _samples[0] = ball;
    _samples[1] = ball + eye.right() * r;
    _samples[2] = ball - eye.right() * r;
    _samples[3] = ball + eye.up() * r;
    _samples[4] = ball - eye.up() * r;
    // With a radius of 0.5 this is 0.6 below the centre, slightly beneath the ball's lowest point.
    _below = ball - engine::Vec3(0, TargetRadius + 0.1f, 0);
    // Widened by a centimetre, more than any rounding of the line tests.
    constexpr float kSlack = 0.01f;
    _reachMin = _reachMax = _eye;
    for (const engine::Vec3& s : _samples) {
      _reachMin = glm::min(_reachMin, s);
      _reachMax = glm::max(_reachMax, s);
    }
    _reachMin -= engine::Vec3(kSlack);
    _reachMax += engine::Vec3(kSlack);
    const engine::Camera* camera = gameObject().GetComponent<engine::Camera>();
    std::size_t slot = 0;
    engine->world().ForEachObjectOfType<engine::Renderer>([&](engine::Renderer& shown) {
      // The slot advances for skipped renderers too, so switching one off does not move the cache
      // places of those after it.
      const std::size_t place = slot++;
      if (!shown.enabled() || (camera && camera->CullsLayer(shown.gameObject().layer()))) return;
      if (Covers(shown, *target, place)) Track(shown);
    });
  }
  // Runs without a target as well, so what was faded earlier still returns. Unscaled time keeps
  // the fade moving while the game is paused or slowed.
  Step(engine::Time::unscaledDeltaTime());
}

void CameraObstacleFade::Step(float dt) {
  // Opacity per second for a full fade in FadeTime: from 1 to 0.25 in 0.5 s gives 1.5, so a 0.1 s
  // frame changes it by 0.15. The lower bound on the time prevents a division by zero.
  const float rate = (1 - FadedOpacity) / std::max(FadeTime, 1e-3f);
  for (Faded& f : _faded) {
    engine::Renderer* r = f.renderer.Get();
    if (!r) continue;
    const float goal = f.covering ? FadedOpacity : 1.0f;
    if (r->opacity > goal) r->opacity = std::max(goal, r->opacity - rate * dt);
    else r->opacity = std::min(goal, r->opacity + rate * dt);
    FadeTextsBeside(*r);
  }
  // Destroyed renderers leave the list at once, others when they no longer cover the ball and are
  // fully opaque.
  std::erase_if(_faded, [](const Faded& f) {
    const engine::Renderer* r = f.renderer.Get();
    return !r || (!f.covering && r->opacity >= 1);
  });
}

// A board's text is its sibling: it fades with the board.
void CameraObstacleFade::FadeTextsBeside(const engine::Renderer& renderer) {
  const engine::Transform* parent = renderer.transform().parent();
  if (!parent) return;
  for (engine::Transform* sibling : parent->children())
    if (auto* text = sibling->gameObject().GetComponent<engine::WorldText>()) text->opacity = renderer.opacity;
}

// With no more LateUpdate calls to finish the fade, opacity is restored at once for the renderers
// and the texts beside them.
void CameraObstacleFade::OnDisable() {
  for (Faded& f : _faded)
    if (engine::Renderer* r = f.renderer.Get()) {
      r->opacity = 1;
      FadeTextsBeside(*r);
    }
  _faded.clear();
}

}  // namespace Camera
