/*
 * Checks a trigger zone that fires event lists and recolours its own material when bodies on
 * chosen layers enter or leave. Zone builds the object and counts both lists in the fixture;
 * MoveTo then places a body and runs the frame in which the overlap is noticed. The zone paints a
 * private copy of the material, so the tests read the colour through zone.material() and use the
 * shared zoneMaterial to prove that nothing else changed.
 */
#include <memory>

#include "ElementsFixture.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/elements/Trigger.h"

namespace elementstest {
namespace {

using Elements::Trigger::Trigger;

// Three distinct colours let a check tell an entry, an exit and an untouched material apart.
const engine::Color kEnter{0, 1, 0, 0.5f};
const engine::Color kExit{1, 0, 0, 0.3f};
const engine::Color kAsset{0.2f, 0.4f, 1, 0.4f};

class TriggerTest : public ElementsTest {
 protected:
  void SetUp() override {
    ElementsTest::SetUp();
    zoneMaterial = std::make_shared<engine::Material>("zone");
    zoneMaterial->SetColor(kAsset);
  }

  // A zone counting the player layer, drawn with the shared zone material unless told not to.
  Trigger& Zone(bool withRenderer = true) {
    auto& go = StaticBox("Zone", {0, 0, 0}, {2, 2, 2}, kTriggerLayer, true);
    if (withRenderer) {
      auto& r = go.AddComponent<engine::MeshRenderer>();
      r.SetMeshByName("primitive:Cube");
      r.SetSharedMaterial(zoneMaterial);
    }
    auto& zone = go.AddComponent<Trigger>();
    // The mask holds one bit per layer, and only the player layer's bit is set here.
    zone.ColliderMask = 1u << kPlayerLayer;
    zone.OnTriggerEnterColor = kEnter;
    zone.OnTriggerExitColor = kExit;
    // The lambdas write to the fixture's counters, which start at zero in each test because gtest
    // builds a new fixture object for it.
    zone.OnEnterEvent.AddListener([this] { ++enters; });
    zone.OnExitEvent.AddListener([this] { ++exits; });
    return zone;
  }
  // Teleports a body and lets one step report what it now overlaps.
  void MoveTo(engine::GameObject& go, engine::Vec3 p) {
    go.transform().SetPosition(p);
    Frame();
  }

  std::shared_ptr<engine::Material> zoneMaterial;
  int enters = 0, exits = 0;
};

struct LayerCase {
  const char* name;
  int layer;
  bool counts;
};

class TriggerLayerTest : public TriggerTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(TriggerLayerTest, OnlyLayersInTheMaskFireAndRecolour) {
  const LayerCase& c = GetParam();
  Trigger& zone = Zone();
  auto& visitor = FloatingSphere("Visitor", {0, 0, -5}, c.layer, 0.3f);
  Frame();
  ASSERT_TRUE(zone.material());

  MoveTo(visitor, {0, 0, 0});
  EXPECT_EQ(enters, c.counts ? 1 : 0);
  EXPECT_EQ(exits, 0);
  // A layer outside the mask must leave the zone's material at the asset's colour, both here and
  // after the exit.
  EXPECT_EQ(zone.material()->color(), c.counts ? kEnter : kAsset);

  MoveTo(visitor, {0, 0, 5});
  EXPECT_EQ(enters, c.counts ? 1 : 0);
  EXPECT_EQ(exits, c.counts ? 1 : 0);
  EXPECT_EQ(zone.material()->color(), c.counts ? kExit : kAsset);
}

// Layer 31 is the top bit of a 32-bit mask, where a signed or too narrow shift would go wrong. The
// names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Layers, TriggerLayerTest,
                         ::testing::Values(LayerCase{"Player", kPlayerLayer, true},
                                           LayerCase{"Enemy", kEnemyLayer, false},
                                           LayerCase{"Default", 0, false},
                                           LayerCase{"Last", 31, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(TriggerTest, EveryCountedExitActsAlthoughOthersAreStillInside) {
  Trigger& zone = Zone();
  auto& a = FloatingSphere("A", {-5, 0, 0}, kPlayerLayer, 0.3f);
  auto& b = FloatingSphere("B", {5, 0, 0}, kPlayerLayer, 0.3f);
  Frame();

  // Placed without a frame of its own, so A and B enter in the same step, the one MoveTo runs for
  // B, and both entries must count.
  a.transform().SetPosition({-0.5f, 0, 0});
  MoveTo(b, {0.5f, 0, 0});
  EXPECT_EQ(enters, 2);
  EXPECT_EQ(zone.material()->color(), kEnter);

  MoveTo(a, {-5, 0, 0});
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(zone.material()->color(), kExit) << "no count of who is still inside";

  MoveTo(b, {5, 0, 0});
  EXPECT_EQ(exits, 2);
  EXPECT_EQ(enters, 2);
}

TEST_F(TriggerTest, RecolouringLeavesOtherUsersOfTheMaterialAlone) {
  Trigger& zone = Zone();
  auto& other = Object("Other zone look", {10, 0, 0});
  auto& otherRenderer = other.AddComponent<engine::MeshRenderer>();
  otherRenderer.SetMeshByName("primitive:Cube");
  // A second user of the same shared material; painting that material in place would recolour this
  // renderer too.
  otherRenderer.SetSharedMaterial(zoneMaterial);
  auto& visitor = FloatingSphere("Visitor", {0, 0, -5}, kPlayerLayer, 0.3f);
  Frame();

  MoveTo(visitor, {0, 0, 0});
  ASSERT_EQ(zone.material()->color(), kEnter);
  EXPECT_NE(zone.material(), zoneMaterial);
  EXPECT_EQ(zoneMaterial->color(), kAsset);
  EXPECT_EQ(otherRenderer.sharedMaterial()->color(), kAsset);
  // What the zone draws is the recoloured copy.
  EXPECT_EQ(zone.gameObject().GetComponent<engine::Renderer>()->sharedMaterial(), zone.material());
}

TEST_F(TriggerTest, AZoneWithoutAnyRendererStillFiresItsLists) {
  Trigger& zone = Zone(false);
  auto& visitor = FloatingSphere("Visitor", {0, 0, -5}, kPlayerLayer, 0.3f);
  Frame();
  // With nothing to paint, material() is empty, and the recolouring has to be skipped without
  // stopping the events.
  EXPECT_FALSE(zone.material());
  MoveTo(visitor, {0, 0, 0});
  MoveTo(visitor, {0, 0, 5});
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 1);
}

TEST_F(TriggerTest, TheLookMayLiveOnAnActiveChild) {
  Trigger& zone = Zone(false);
  // The inactive child comes first and has a material of its own, so a search that also took
  // inactive children could pick it and fail the checks below. Both children are made after the
  // Trigger, so it cannot settle on its renderer at its own creation.
  auto& hidden = engine->world().CreateObject("Hidden look", &zone.transform());
  hidden.AddComponent<engine::MeshRenderer>().SetSharedMaterial(std::make_shared<engine::Material>("zone"));
  hidden.SetActive(false);
  auto& look = engine->world().CreateObject("Look", &zone.transform());
  auto& renderer = look.AddComponent<engine::MeshRenderer>();
  renderer.SetSharedMaterial(zoneMaterial);
  Frame();

  ASSERT_TRUE(zone.material());
  // The active child's renderer now holds the zone's own copy, which is why painting that copy
  // shows on screen.
  EXPECT_EQ(renderer.sharedMaterial(), zone.material());
  auto& visitor = FloatingSphere("Visitor", {0, 0, -5}, kPlayerLayer, 0.3f);
  Frame();
  MoveTo(visitor, {0, 0, 0});
  EXPECT_EQ(renderer.sharedMaterial()->color(), kEnter);
  EXPECT_EQ(zoneMaterial->color(), kAsset);
}

}  // namespace
}  // namespace elementstest
