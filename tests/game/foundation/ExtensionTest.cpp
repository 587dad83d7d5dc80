/*
 * Checks three small sets of helpers: a linear remap, bulk switching of behaviours or of their
 * objects, and lookups that add a component when none is found.
 */
#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "game/foundation/ComponentExtension.h"
#include "game/foundation/GenericExtension.h"
#include "game/foundation/MathExtension.h"

using Extension::ComponentExtension;
using Extension::GenericExtension;
using Extension::MathExtension;

TEST(MathExtensionTest, RemapIsLinearAndUnclamped) {
  EXPECT_FLOAT_EQ(MathExtension::Remap(5, 0, 10, 100, 200), 150);
  // 100 + 15/10 * 100 = 250 lies past the target range. A reversed target works too: 1 + 0.25 * -2
  // = 0.5.
  EXPECT_FLOAT_EQ(MathExtension::Remap(15, 0, 10, 100, 200), 250);
  EXPECT_FLOAT_EQ(MathExtension::Remap(0.25f, 0, 1, 1, -1), 0.5f);
}

namespace {
struct Panel : engine::Behaviour {};
}  // namespace

class ExtensionTest : public gametest::GameTest {};

TEST_F(ExtensionTest, ToggleComponentSwitchesObjectsToggleBehaviourOnlyTheBehaviours) {
  auto& world = engine->world();
  std::vector<Panel*> panels{&world.CreateObject("a").AddComponent<Panel>(), &world.CreateObject("b").AddComponent<Panel>()};
  // Runs while the objects are still active, so the loop can show that only enabled() changed.
  GenericExtension::ToggleBehaviour(false, panels);
  for (Panel* p : panels) {
    EXPECT_TRUE(p->gameObject().activeSelf());
    EXPECT_FALSE(p->enabled());
  }
  GenericExtension::ToggleComponent(false, panels);
  for (Panel* p : panels) EXPECT_FALSE(p->gameObject().activeSelf());
}

TEST_F(ExtensionTest, GetAddFindsOrAdds) {
  auto& world = engine->world();
  auto& parent = world.CreateObject("parent");
  auto& child = world.CreateObject("child", &parent.transform());
  Panel& inChild = child.AddComponent<Panel>();
  child.SetActive(false);
  // With true the Panel on the inactive child is found; with false that child is skipped and a new
  // Panel goes on the parent.
  EXPECT_EQ(&ComponentExtension::GetAddComponentInChildren<Panel>(parent, true), &inChild);
  Panel& added = ComponentExtension::GetAddComponentInChildren<Panel>(parent, false);
  EXPECT_EQ(&added.gameObject(), &parent);
  EXPECT_EQ(&ComponentExtension::GetAddComponent<Panel>(parent), &added);
}
