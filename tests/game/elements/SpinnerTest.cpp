// The gems' idle motion: a turn about the up axis at its speed, on game time.

#include <glm/gtc/quaternion.hpp>

#include "ElementsFixture.h"
#include "game/elements/Spinner.h"

namespace elementstest {
namespace {

class SpinnerTest : public ElementsTest {};

// The angle about y the spinner's object has turned to, in degrees.
float Turned(const engine::GameObject& go) {
  const engine::Vec3 f = go.transform().localRotation() * engine::Vec3(0, 0, 1);
  return glm::degrees(std::atan2(f.x, f.z));
}

TEST_F(SpinnerTest, TurnsAtItsSpeedForEachFramesTime) {
  engine::GameObject& go = engine->world().CreateObject("Gem");
  auto& spinner = go.AddComponent<Objects::Spinner>();
  spinner.DegreesPerSecond = 50;
  spinner.BobPeriod = 0;
  Frame();
  Frame();
  EXPECT_NEAR(Turned(go), 2 * 50 * kStep, 1e-3f);
  spinner.DegreesPerSecond = 100;  // a new speed from the next frame on
  Frame();
  EXPECT_NEAR(Turned(go), 2 * 50 * kStep + 100 * kStep, 1e-3f);
  Frame(0.05f);  // a longer frame turns it further
  EXPECT_NEAR(Turned(go), 2 * 50 * kStep + 100 * kStep + 100 * 0.05f, 1e-3f);
}

}  // namespace
}  // namespace elementstest
