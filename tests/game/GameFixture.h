/*
 * Gives each test its own engine on the fixture assets with the game's types registered. Tests
 * advance it by hand through Frame.
 */
#pragma once
// A running engine on the game test fixtures.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "game/GameTypes.h"

namespace gametest {

// The default equals Frame's `dt`, so a frame lasts one fixed step.
inline engine::EngineOptions FixtureOptions(float frameTime = 0.25f) {
  engine::EngineOptions o;
  o.assets = std::string(FERROLUNE_TEST_FIXTURES) + "/game/assets";
  o.fixedDeltaTime = frameTime;
  return o;
}

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<engine::Engine>(FixtureOptions());
    Game::RegisterGameTypes(*engine);
  }
  void TearDown() override { engine.reset(); }
  void Frame(float dt = 0.25f) { engine->RunFrame(dt); }

  std::unique_ptr<engine::Engine> engine;
};

}  // namespace gametest
