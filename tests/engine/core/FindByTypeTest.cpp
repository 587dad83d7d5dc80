// Components found by type stay right as components come and go between look-ups: the world
// keeps a list per type and must never hand out one it has not brought up to date.

#include <gmock/gmock.h>

#include "tests/engine/core/CoreFixture.h"

namespace coretest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<std::string> Labels(engine::World& world) {
  std::vector<std::string> out;
  for (Recorder* r : world.FindObjectsOfType<Recorder>()) out.push_back(r->Label);
  return out;
}

TEST_F(CoreTest, FindByTypeFollowsAddsDestroysAndActivation) {
  Spawn("a");
  Recorder& b = Spawn("b");
  EXPECT_THAT(Labels(world()), ElementsAre("a", "b"));
  EXPECT_EQ(world().FindObjectOfType<Presser>(), nullptr);

  auto& added = b.gameObject().AddComponent<Recorder>();  // a second one on an object in play
  added.Label = "b2";
  EXPECT_THAT(Labels(world()), ElementsAre("a", "b", "b2"));
  Spawn("c", &b.transform());
  EXPECT_THAT(Labels(world()), ElementsAre("a", "b", "b2", "c"));

  b.gameObject().SetActive(false);  // b, its second recorder and its child c
  EXPECT_THAT(Labels(world()), ElementsAre("a"));
  b.gameObject().SetActive(true);

  world().Destroy(added);
  engine->RunFrame(0.02f);
  EXPECT_THAT(Labels(world()), ElementsAre("a", "b", "c"));
  world().Destroy(b.gameObject());
  engine->RunFrame(0.02f);
  EXPECT_THAT(Labels(world()), ElementsAre("a"));
  EXPECT_EQ(world().FindObjectOfType<Recorder>()->Label, "a");

  world().Clear();
  EXPECT_THAT(Labels(world()), IsEmpty());
}

TEST_F(CoreTest, AVisitThatDestroysLaterSeesEveryComponent) {
  for (const char* label : {"a", "b", "c"}) Spawn(label);
  std::vector<std::string> seen;
  world().ForEachObjectOfType<Recorder>([&](Recorder& r) {
    seen.push_back(r.Label);
    world().Destroy(r.gameObject());
  });
  EXPECT_THAT(seen, ElementsAre("a", "b", "c"));
  engine->RunFrame(0.02f);
  EXPECT_THAT(Labels(world()), IsEmpty());
}

}  // namespace
}  // namespace coretest
