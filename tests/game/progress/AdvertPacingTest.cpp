/*
 * Checks how wins are counted towards adverts and how a duplicate service container behaves. The
 * count lives in the static ServiceContainer::AdCount, and IncreaseAd() advances it, copies it
 * into the save and requests an advert on every fourth win.
 */
#include <gtest/gtest.h>

#include "../GameFixture.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Advertising.h"
#include "game/progress/SaveData.h"
#include "game/progress/ServiceContainer.h"

namespace {

using System::ServiceContainer;

class AdvertPacingTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The static count outlives each test's engine, so it is reset here.
    ServiceContainer::AdCount = 0;
    // The advertising module must exist before the container, which initialises it as soon as it
    // is added.
    ads = &engine->AddModule<engine::Advertising>();
    container = &engine->world().CreateObject("Services").AddComponent<ServiceContainer>();
  }

  engine::Advertising* ads = nullptr;
  ServiceContainer* container = nullptr;
};

TEST_F(AdvertPacingTest, EveryFourthWinRequestsTheVideoPlacement) {
  EXPECT_EQ(ads->initializeCount(), 1);
  EXPECT_TRUE(ads->testMode());
  System::SaveData save;
  const struct {
    int shown, maxShown;
  } afterWin[] = {{0, 0}, {0, 0}, {0, 0}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {2, 2}};
  // Wins 4 and 8 fill a slot, so both shown counts step to 1 and 2 there.
  for (int win = 0; win < 8; ++win) {
    container->IncreaseAd(save);
    EXPECT_EQ(save.AdCount, win + 1);
    EXPECT_EQ(ads->shownCount(), afterWin[win].shown) << "win " << win + 1;
    EXPECT_EQ(save.MaxShownAdCount, afterWin[win].maxShown) << "win " << win + 1;
    if (win == 3) {
      EXPECT_EQ(ads->showingPlacement(), "video");
    }
    for (int f = 0; f < 20; ++f) Frame();  // the card goes away after a few seconds
  }
}

TEST_F(AdvertPacingTest, AnAdvertThatIsNotReadyIsSkippedButTheSlotCounts) {
  ads->SetAvailable(false);
  ServiceContainer::AdCount = 3;  // restored from the save at menu start
  System::SaveData save;
  container->IncreaseAd(save);
  EXPECT_EQ(ads->shownCount(), 0);
  // The fresh save ends at 4 after one win, so the number comes from the static count, not from
  // the save.
  EXPECT_EQ(save.AdCount, 4);
  EXPECT_EQ(save.MaxShownAdCount, 1);
}

TEST_F(AdvertPacingTest, ASecondContainerRemovesItselfAndInitialisesTheServiceAgain) {
  auto& copy = engine->world().CreateObject("Services").AddComponent<ServiceContainer>();
  EXPECT_EQ(ads->initializeCount(), 2);
  // The Ref is taken before the frame that destroys the copy, since the plain reference must not
  // be used afterwards.
  engine::Ref<engine::GameObject> copyObject = copy.gameObject();
  Frame();
  EXPECT_FALSE(copyObject);
  EXPECT_EQ(ServiceContainer::Instance.Get(), container);
}

}  // namespace
