/*
 * Checks that the foliage writes the ball's position into the grass material as `_playerPos`.
 * ActivatePhysics starts the following and writes once at once; later frames write again until the
 * object is deactivated or the ball is gone. The tests move the ball, step the world and read the
 * vector back from the material.
 */
#include <memory>

#include "ElementsFixture.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/elements/InteractiveFoliage.h"

namespace elementstest {
namespace {

class FoliageTest : public ElementsTest {
 protected:
  void SetUp() override {
    ElementsTest::SetUp();
    grass = std::make_shared<engine::Material>("grass");
    auto& decoration = Object("Decoration");
    foliage = &decoration.AddComponent<World::InteractiveFoliage>();
    foliage->Grass = grass;
    // The tufts and the foliage component hold the same material instance, so one write reaches
    // all the grass without touching a renderer.
    for (int i = 0; i < 2; ++i) {
      auto& tuft = engine->world().CreateObject("Tuft", &decoration.transform());
      auto& r = tuft.AddComponent<engine::MeshRenderer>();
      r.SetMeshByName("primitive:Capsule");
      r.SetSharedMaterial(grass);
      tufts.push_back(&r);
    }
    player = &Object("Ball", {1, 2, 3});
  }
  engine::Vec4 PlayerPos() const { return grass->GetVector("_playerPos"); }

  std::shared_ptr<engine::Material> grass;
  World::InteractiveFoliage* foliage = nullptr;
  std::vector<engine::MeshRenderer*> tufts;
  engine::GameObject* player = nullptr;
};

TEST_F(FoliageTest, NothingIsWrittenBeforeActivation) {
  Run(0.1f);
  // Compared with a fresh material rather than a number, so the shader's default may change
  // without breaking the test.
  EXPECT_EQ(PlayerPos(), engine::Material("grass").GetVector("_playerPos")) << "the shader's default";
}

TEST_F(FoliageTest, TheSharedGrassFollowsTheBallEveryFrame) {
  foliage->ActivatePhysics(player->transform());
  EXPECT_EQ(PlayerPos(), engine::Vec4(1, 2, 3, 0)) << "the first step runs at once";

  // These values are exact in binary floating point, so they can be compared for equality.
  for (float x : {2.0f, -4.5f, 7.25f}) {
    player->transform().SetPosition({x, 0.5f, x * 2});
    Frame();
    EXPECT_EQ(PlayerPos(), engine::Vec4(x, 0.5f, x * 2, 0));
  }
  // Every grass mesh draws the one shared material.
  for (auto* r : tufts) EXPECT_EQ(r->sharedMaterial()->GetVector("_playerPos"), PlayerPos());
}

TEST_F(FoliageTest, KeepsFollowingWhileTheGameIsPaused) {
  foliage->ActivatePhysics(player->transform());
  engine::Time::SetTimeScale(0);
  player->transform().SetPosition({9, 1, 9});
  // A frame at time scale 0 still has to write, so the following can't depend on scaled time.
  Frame();
  EXPECT_EQ(PlayerPos(), engine::Vec4(9, 1, 9, 0));
  engine::Time::SetTimeScale(1);
}

TEST_F(FoliageTest, StopsWhenItsObjectIsDeactivated) {
  foliage->ActivatePhysics(player->transform());
  Frame();
  // The material keeps the last value written, (1, 2, 3), and the ball's later move must not reach
  // it.
  foliage->gameObject().SetActive(false);
  player->transform().SetPosition({5, 5, 5});
  Run(0.1f);
  EXPECT_EQ(PlayerPos(), engine::Vec4(1, 2, 3, 0));
}

TEST_F(FoliageTest, ABallThatIsGoneLeavesTheLastPosition) {
  foliage->ActivatePhysics(player->transform());
  player->transform().SetPosition({4, 0, 4});
  Frame();
  // The foliage still follows a transform that no longer exists. It must notice this and write
  // nothing, neither a zero nor stale memory.
  engine->world().DestroyImmediate(*player);
  Run(0.1f);
  EXPECT_EQ(PlayerPos(), engine::Vec4(4, 0, 4, 0));
}

TEST_F(FoliageTest, ASecondActivationFollowsTheNewBall) {
  foliage->ActivatePhysics(player->transform());
  // The first ball stays alive at (1, 2, 3), so its position would show if the first activation
  // were still the one followed.
  auto& next = Object("Next ball", {-3, 0, -3});
  foliage->ActivatePhysics(next.transform());
  Frame();
  EXPECT_EQ(PlayerPos(), engine::Vec4(-3, 0, -3, 0));
}

}  // namespace
}  // namespace elementstest
