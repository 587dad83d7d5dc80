/*
 * Checks the list of scenes that SceneSystem reports for a small catalogue of assets. Each test
 * first creates an engine on those assets, then asks for the whole list or for one index.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/progress/SceneSystem.h"

namespace {

engine::EngineOptions CatalogueOptions() {
  engine::EngineOptions o;
  o.assets = std::string(FERROLUNE_TEST_FIXTURES) + "/catalogue/assets";
  o.fixedDeltaTime = 0.25f;
  return o;
}

TEST(SceneSystem, ListsTheBuildInOrderWithPathsAndDisplayNames) {
  engine::Engine e(CatalogueOptions());
  const auto all = System::SceneSystem::LoadSceneData();
  // Stops the test here on a wrong size, since the loop below indexes three entries.
  ASSERT_EQ(all.size(), 3u);
  const struct {
    const char* path;
    const char* shown;
  } expected[] = {
      {"scenes/Menu.scene", "Menu"},
      {"scenes/levels/Level 1.scene", "Level 1"},
      {"scenes/levels/Bonus Meadow.scene", "Bonus Meadow"},
  };
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(all[i].Index, i);
    EXPECT_EQ(all[i].Name, expected[i].path);
    // The shown name is the last part of the path without folders and extension; spaces inside it
    // stay.
    EXPECT_EQ(all[i].DisplayName(), expected[i].shown);
    EXPECT_EQ(System::SceneSystem::LoadSceneData(i).Name, expected[i].path);
  }
}

TEST(SceneSystem, AnIndexOutsideTheBuildHasNoPath) {
  engine::Engine e(CatalogueOptions());
  for (int index : {-1, 3, 99}) {
    const auto data = System::SceneSystem::LoadSceneData(index);
    // The index comes back as asked even when it is out of range, so callers have to recognise a
    // missing scene by its empty name.
    EXPECT_EQ(data.Index, index);
    EXPECT_TRUE(data.Name.empty());
  }
}

}  // namespace
