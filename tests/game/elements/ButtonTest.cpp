/*
 * Presses a button's cap with real bodies and watches how far it sinks, what it fires and whether
 * it clicks. Riders are dropped on the cap or moved away, the engine is stepped, and the listeners
 * added in SetUp write to a shared log that the tests compare. The log is never cleared, so
 * expected entry counts run from the start of each test.
 */
#include <memory>
#include <string>
#include <vector>

#include "ElementsFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/elements/Button.h"

namespace elementstest {
namespace {

using Prefabs::Elements::Button::Button;

// A cap with the default settings, hanging in the air so that nothing but the cap holds
// what rests on it: its top is 0.4 above the plate at rest.
class ButtonTest : public ElementsTest {
 protected:
  void SetUp() override {
    ElementsTest::SetUp();
    auto& plate = Object("Plate", {0, 0, 0});
    auto& cap = Object("Cap");
    cap.transform().SetParent(&plate.transform(), false);
    auto& box = cap.AddComponent<engine::BoxCollider>();
    box.size = {1.2f, 0.2f, 1.2f};
    box.center = {0, 0.3f, 0};
    auto& sounds = cap.AddComponent<Audio::SoundController>();
    sounds.Sounds = {{click}};
    button = &cap.AddComponent<Button>();
    // A full press logs two entries, the list before the event, while a release logs one, since
    // only its list has a listener.
    button->OnPushedEvent.AddListener([this] { log.push_back("pushed list"); });
    button->OnPushed += [this] { log.push_back("pushed"); };
    button->OnReleasedEvent.AddListener([this] { log.push_back("released list"); });
  }
  // A ball of mass 1 resting on the cap, at `x` across it.
  engine::GameObject& Rider(float x = 0, const std::string& name = "Rider", float radius = 0.4f) {
    // The centre sits one radius above the cap's top at 0.4, so the ball starts just touching: a
    // radius of 0.4 gives 0.8.
    auto& go = FloatingSphere(name, {x, 0.4f + radius, 0}, 0, radius);
    go.GetComponent<engine::Rigidbody>()->useGravity = true;
    return go;
  }
  float Height() const { return button->transform().localPosition().y; }
  bool Clicked() const {
    auto* source = button->gameObject().GetComponent<engine::AudioSource>();
    return source->isPlaying() && source->clip == click;
  }
  // Frames until the log has an entry; the seconds of game time that took.
  float Until(std::size_t entries, float limit = 5) {
    // Gives up after `limit` seconds, so the caller has to check the log itself. The result is a
    // whole number of frames.
    const double start = engine::Time::time();
    while (log.size() < entries && engine::Time::time() - start < limit) Frame();
    return static_cast<float>(engine::Time::time() - start);
  }

  std::shared_ptr<engine::AudioClip> click = Clip("click");
  Button* button = nullptr;
  std::vector<std::string> log;
};

TEST_F(ButtonTest, AFullPressTakesOneAndThreeQuarterSecondsAndFiresThePushedList) {
  Rider();
  Frame();
  ASSERT_TRUE(button->pushingDown()) << "pressed from the first contact";
  const float seconds = Until(1);
  // The cap travels 0.35 at 0.2 per second, which is 1.75 s; the tolerance is one and a half
  // frames.
  EXPECT_NEAR(seconds, 1.75f, 0.03f);
  EXPECT_EQ(log, (std::vector<std::string>{"pushed list", "pushed"}));
  EXPECT_FLOAT_EQ(Height(), -0.35f);
  EXPECT_TRUE(Clicked());
  Run(1);
  EXPECT_EQ(log.size(), 2u) << "resting on the pressed cap fires nothing more";
}

TEST_F(ButtonTest, LeavingBeforeTheBottomFiresOnlyTheReleasedList) {
  auto& rider = Rider();
  Run(1.0f);
  // One second at 0.2 per second is about 0.2 down, well short of the bottom at -0.35.
  ASSERT_LT(Height(), -0.1f);
  rider.transform().SetPosition({10, 5, 0});
  Run(0.1f);
  EXPECT_EQ(log, std::vector<std::string>{"released list"});
  EXPECT_FALSE(Clicked());
  EXPECT_FALSE(button->pushingDown());
  const float from = Height();
  Run(0.5f);
  EXPECT_NEAR(Height(), from + 0.1f, 0.01f) << "rising at PushSpeed";
  // At most 0.35 remains, which takes 1.75 s, so two seconds bring the cap fully back to rest.
  Run(2);
  EXPECT_EQ(Height(), 0);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(ButtonTest, TwoRidersReleaseOnlyWhenBothHaveLeft) {
  // The centres are 0.6 apart and the radii add up to 0.5, so the two balls do not touch each
  // other.
  auto& first = Rider(-0.3f, "First", 0.25f);
  auto& second = Rider(0.3f, "Second", 0.25f);
  Run(2.2f);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(button->contacts(), 2);
  first.transform().SetPosition({10, 5, 0});
  Run(0.2f);
  EXPECT_EQ(log.size(), 2u) << "one is still on";
  EXPECT_TRUE(button->pushingDown());
  second.transform().SetPosition({-10, 5, 0});
  Run(0.2f);
  EXPECT_EQ(log.back(), "released list");
  EXPECT_EQ(button->contacts(), 0);
}

TEST_F(ButtonTest, ALandingOnAPressedCapFiresThePushedListAgainAtOnce) {
  Rider(-0.3f, "First", 0.25f);
  Run(2.2f);
  ASSERT_EQ(log.size(), 2u);
  // The pressed cap's top is at 0.4 - 0.35 = 0.05, and so is the lowest point of this ball, 0.3 -
  // 0.25.
  auto& late = FloatingSphere("Late", {0.3f, 0.3f, 0}, 0, 0.25f);
  late.GetComponent<engine::Rigidbody>()->useGravity = true;
  EXPECT_LT(Until(4, 0.5f), 0.3f);
  EXPECT_EQ(log, (std::vector<std::string>{"pushed list", "pushed", "pushed list", "pushed"}));
}

TEST_F(ButtonTest, AReturningRiderPressesOnFromTheCurrentHeight) {
  auto& rider = Rider();
  Run(1.0f);
  rider.transform().SetPosition({10, 5, 0});
  Run(0.3f);
  const float from = Height();
  // Back on the cap where it is now: 0.4 up to its top plus the radius of 0.4. The velocity gained
  // while falling is cleared so that the ball does not strike the cap.
  rider.transform().SetPosition({0, from + 0.8f, 0});
  rider.GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 0});
  // The release is already entry one, so this waits for the pushed list.
  const float seconds = Until(2);
  EXPECT_EQ(log.back(), "pushed");
  EXPECT_NEAR(seconds, (from + 0.35f) / 0.2f, 0.1f) << "the remaining distance only";
}

TEST_F(ButtonTest, ThePausedGameHoldsTheCap) {
  Rider();
  Run(0.5f);
  engine::Time::SetTimeScale(0);
  Frame();  // the step already under way
  const float held = Height();
  Run(2);
  EXPECT_EQ(Height(), held);
  EXPECT_TRUE(log.empty());
  engine::Time::SetTimeScale(1);
  Until(1);
  EXPECT_EQ(log.front(), "pushed list");
}

TEST_F(ButtonTest, AnOvershootingCurveStaysBetweenTheHeights) {
  button->EaseType = Math::EaseType::BackInOut;
  auto& rider = Rider();
  // 100 frames are 2 s, longer than the 1.75 s press; the 150 below cover the whole way back up.
  for (int i = 0; i < 100; ++i) {
    Frame();
    ASSERT_GE(Height(), -0.35f - 1e-5f);
    ASSERT_LE(Height(), 1e-5f);
  }
  rider.transform().SetPosition({10, 5, 0});
  for (int i = 0; i < 150; ++i) {
    Frame();
    ASSERT_GE(Height(), -0.35f - 1e-5f);
    ASSERT_LE(Height(), 1e-5f);
  }
}

}  // namespace
}  // namespace elementstest
