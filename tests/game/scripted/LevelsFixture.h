#pragma once
// The scripted levels' behaviours on the real engine and the game's own assets (its layers,
// gem and pad templates), with a fresh data folder for the save and a chosen seed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "game/elements/ElementsFixture.h"
#include "game/level/GameManager.h"

namespace levelstest {

class LevelsTest : public elementstest::ElementsTest {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dataDir = std::filesystem::temp_directory_path() /
              ("ferrolune-levels-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    StartWithSeed(11);
  }
  void TearDown() override {
    ElementsTest::TearDown();
    std::filesystem::remove_all(dataDir);
  }

  // A new run of the program on the game's assets, its random source seeded with this seed.
  void StartWithSeed(std::uint64_t seed) {
    engine::EngineOptions o;
    o.assets = FERROLUNE_SOURCE_ASSETS;
    o.dataDir = dataDir;
    o.seed = seed;
    Start(o);
  }

  std::shared_ptr<engine::Prefab> Template(const std::string& path) {
    return engine->resources().Load<engine::Prefab>(path);
  }

  // The game manager of a level, with one music track so that it can start.
  System::GameManager& Manager() {
    auto& go = Object("GameManager");
    go.SetActive(false);
    go.AddComponent<engine::AudioSource>();
    auto& manager = go.AddComponent<System::GameManager>();
    manager.Music = {Clip("music")};
    go.SetActive(true);
    return manager;
  }

  std::filesystem::path dataDir;
};

}  // namespace levelstest
