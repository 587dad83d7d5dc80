#include "app/Newcomer.h"

#include <algorithm>
#include <cmath>

#include "engine/input/InputModule.h"

namespace app {

namespace {

// A change of velocity smaller than this (m/s) is not worth a key.
constexpr float kLeftAlone = 0.5f;
// An axis takes part when the wanted direction leans its way by more than 22.5°: eight
// directions, as four keys give.
constexpr float kLean = 0.3827f;

engine::KeyCode KeyFor(int axis, int direction) {
  if (axis == 0) return direction > 0 ? engine::KeyCode::RightArrow : engine::KeyCode::LeftArrow;
  return direction > 0 ? engine::KeyCode::UpArrow : engine::KeyCode::DownArrow;
}

}  // namespace

Newcomer::Newcomer(std::uint64_t seed) : state_(seed) {}

double Newcomer::Random() {
  // splitmix64
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

void Newcomer::Frame(engine::InputModule& input, double now, const Ball& ball, const Route& route,
                     const engine::Vec3& right, const engine::Vec3& forward) {
  now_ = now;
  if (now >= nextDecision_) {
    nextDecision_ = now + DECISION_INTERVAL;
    const engine::Vec3 ahead = ball.position + ball.velocity * static_cast<float>(REACTION_DELAY);
    engine::Vec3 change = route(ahead) - (ball.velocity + Pending(now));
    change.y = 0;
    const Tap tap = Decide(now, change, right, forward, ball.push);
    if (tap.sideways != 0 || tap.forward != 0) planned_.push_back(tap);
  }
  // A key let go to be tapped again goes down a frame later, so that the tap shows.
  for (int axis = 0; axis < 2; ++axis) {
    HeldKey& again = again_[static_cast<std::size_t>(axis)];
    if (again.direction != 0 && now > again.since) {
      Press(input, axis, again.direction, again.until, again.push);
      again = {};
    }
  }
  while (!planned_.empty() && planned_.front().at <= now) {
    const Tap tap = planned_.front();
    planned_.pop_front();
    const float keys = (tap.sideways != 0 ? 1.0f : 0.0f) + (tap.forward != 0 ? 1.0f : 0.0f);
    Press(input, 0, tap.sideways, tap.at + tap.length, tap.push / keys);
    Press(input, 1, tap.forward, tap.at + tap.length, tap.push / keys);
  }
  for (int axis = 0; axis < 2; ++axis)
    if (held_[static_cast<std::size_t>(axis)].direction != 0 && held_[static_cast<std::size_t>(axis)].until <= now)
      LetGo(input, axis);
}

Newcomer::Tap Newcomer::Decide(double now, const engine::Vec3& change, const engine::Vec3& right,
                               const engine::Vec3& forward, float push) {
  Tap tap;
  tap.at = now + REACTION_DELAY;
  const engine::Vec2 wanted(glm::dot(change, right), glm::dot(change, forward));
  const float size = glm::length(wanted);
  // Drawn at every decision, so that the seed alone fixes the whole run.
  const double aim = (Random() * 2 - 1) * LARGEST_AIM_ERROR;
  if (size < kLeftAlone) return tap;
  const float angle = glm::radians(static_cast<float>(aim));
  const engine::Vec2 seen(wanted.x * std::cos(angle) - wanted.y * std::sin(angle),
                          wanted.x * std::sin(angle) + wanted.y * std::cos(angle));
  const engine::Vec2 direction = seen / size;
  if (std::abs(direction.x) > kLean) tap.sideways = direction.x > 0 ? 1 : -1;
  if (std::abs(direction.y) > kLean) tap.forward = direction.y > 0 ? 1 : -1;
  // As long as the keys take to make the change, within a tap's range.
  const double needed = push > 0 ? size / push : LONGEST_TAP;
  tap.length = std::clamp(needed, SHORTEST_TAP, LONGEST_TAP);
  const engine::Vec3 keys = right * static_cast<float>(tap.sideways) + forward * static_cast<float>(tap.forward);
  if (glm::length(keys) > 0) tap.push = glm::normalize(keys) * push;
  return tap;
}

engine::Vec3 Newcomer::Pending(double now) const {
  engine::Vec3 sum(0);
  for (const Tap& tap : planned_) sum += tap.push * static_cast<float>(tap.length);
  for (const auto* keys : {&held_, &again_})
    for (const HeldKey& held : *keys)
      if (held.direction != 0) sum += held.push * static_cast<float>(std::max(0.0, held.until - now));
  return sum;
}

void Newcomer::Press(engine::InputModule& input, int axis, int direction, double until, const engine::Vec3& push) {
  HeldKey& held = held_[static_cast<std::size_t>(axis)];
  if (direction == 0) return;
  if (held.direction == direction) {
    // Still down from the last tap: let go and tap again.
    LetGo(input, axis);
    again_[static_cast<std::size_t>(axis)] = {direction, until, push, now_};
    return;
  }
  if (held.direction != 0) input.SetKeyHeld(KeyFor(axis, held.direction), false);
  input.SetKeyHeld(KeyFor(axis, direction), true);
  held = {direction, until, push};
}

void Newcomer::LetGo(engine::InputModule& input, int axis) {
  HeldKey& held = held_[static_cast<std::size_t>(axis)];
  if (held.direction != 0) input.SetKeyHeld(KeyFor(axis, held.direction), false);
  held = {};
}

void Newcomer::Release(engine::InputModule& input) {
  for (int axis = 0; axis < 2; ++axis) LetGo(input, axis);
  again_ = {};
  planned_.clear();
  nextDecision_ = -1;
}

}  // namespace app
