// Every window of the menu and of a level, laid out on the screens players have, from a tall
// phone to an ultra-wide monitor, at every text size: nothing leaves the screen, no texts
// overlap, every text reads against what is behind it.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "GameRunFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/ingame/GameGUISystem.h"
#include "game/ingame/HudStats.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerController.h"
#include "game/menu/MenuSystem.h"
#include "game/menu/SettingsPages.h"
#include "game/progress/LoadingSystem.h"

using namespace runtest;

namespace {

struct ScreenSize {
  int width, height;
};
constexpr ScreenSize kScreens[] = {{720, 1280}, {1024, 768}, {1280, 720}, {1920, 1080}, {2340, 1080}};

std::string Join(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += "  " + l + "\n";
  return s;
}

// One canvas at every size; the screen the run renders at is put back afterwards.
std::vector<std::string> CheckAtEverySize(const engine::Canvas& canvas) {
  const int w = engine::Screen::width(), h = engine::Screen::height();
  std::vector<std::string> problems;
  for (const ScreenSize& s : kScreens) {
    engine::Screen::Set(s.width, s.height);
    engine::ui::LayoutCanvases(engine::Canvas::ActiveRootCanvases());  // lists filled at run time take their places at this size
    for (const std::string& p : engine::ui::CheckLayout(canvas))
      problems.push_back(std::to_string(s.width) + "x" + std::to_string(s.height) + ": " + p);
  }
  engine::Screen::Set(w, h);
  return problems;
}

// Every root canvas of the world, shown in turn; windows that slide are checked at rest.
std::vector<std::string> CheckEveryCanvas(engine::World& world) {
  std::vector<engine::RectTransform*> slides;
  if (const auto& loading = System::LoadingSystem::Instance) slides.push_back(loading->Loading.Base.Get());
  std::vector<std::pair<engine::Transform*, engine::Vec3>> moved;
  for (engine::RectTransform* base : slides)
    if (base) moved.emplace_back(&base->transform(), base->transform().localPosition());
  for (auto& [t, at] : moved) t->SetLocalPosition(engine::Vec3(0));

  std::vector<std::string> problems;
  const std::vector<engine::Transform*> roots = world.Roots();
  for (engine::Transform* root : roots)
    for (engine::Canvas* canvas : root->gameObject().GetComponentsInChildren<engine::Canvas>(true)) {
      if (!canvas->isRootCanvas()) continue;
      engine::GameObject& go = canvas->gameObject();
      const bool active = go.activeSelf(), enabled = canvas->enabled();
      go.SetActive(true);
      canvas->SetEnabled(true);
      for (std::string& p : CheckAtEverySize(*canvas)) problems.push_back(std::move(p));
      canvas->SetEnabled(enabled);
      go.SetActive(active);
    }
  for (auto& [t, at] : moved) t->SetLocalPosition(at);
  return problems;
}

class LayoutCheckTest : public GameRunTest {
 protected:
  void StartLevel() {
    app::Options o = Options();
    o.level = 1;
    o.frames = 100000;
    Start(o);
    while (!GUI::Game::GameGUISystem::Instance || LoadingCover().enabled()) ASSERT_TRUE(run->Frame());
  }
  static engine::Canvas& LoadingCover() { return *System::LoadingSystem::Instance->Loading.CanvasObj; }
  void Seconds(double s) { ASSERT_TRUE(Frames(static_cast<int>(s * 60) + 1)); }
};

// The same windows at each text size a player can choose (percent), stored as the player's
// settings page stores it.
class TextSizeLayoutTest : public LayoutCheckTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    LayoutCheckTest::SetUp();
    std::ofstream(data / "prefs.json") << "{\"TextSize\": " << GetParam() << "}\n";
  }
  void TearDown() override {
    // What the labels were drawn at, before the run goes.
    EXPECT_FLOAT_EQ(engine::Text::sizeScale(), static_cast<float>(GetParam()) / 100.0f);
    LayoutCheckTest::TearDown();
  }
};

}  // namespace

TEST_P(TextSizeLayoutTest, EveryWindowOfTheMenuFitsReadsAndKeepsItsTextsApart) {
  app::Options o = Options();
  o.frames = 100000;
  Start(o);
  Seconds(2);
  auto problems = CheckEveryCanvas(run->engine().world());
  EXPECT_TRUE(problems.empty()) << Join(problems);

  // The lists of levels and of skins, scrolled from their top to their bottom (the bonus
  // levels' cards come last).
  auto& menu = *GUI::Menu::MenuSystem::Instance;
  for (engine::Canvas* list : {menu.LevelSelect.CanvasObj.Get(), menu.Shop.CanvasObj.Get()}) {
    list->SetEnabled(true);
    auto* scroll = list->gameObject().GetComponentInChildren<engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    for (const float at : {0.5f, 0.0f}) {
      scroll->SetVerticalNormalizedPosition(at);
      problems = CheckAtEverySize(*list);
      EXPECT_TRUE(problems.empty()) << list->gameObject().name() << " scrolled to " << at << ":\n" << Join(problems);
    }
    list->SetEnabled(false);
  }

  // Every page of the settings window, scrolled from its top to its bottom.
  auto& settings = *menu.Settings.CanvasObj;
  settings.SetEnabled(true);
  auto* pages = settings.gameObject().GetComponentInChildren<GUI::Menu::SettingsPages>();
  ASSERT_NE(pages, nullptr);
  ASSERT_GE(pages->Pages.size(), 2u);
  for (std::size_t page = 0; page < pages->Pages.size(); ++page) {
    pages->Show(page);
    auto* scroll = pages->Pages[page].Root->GetComponentInChildren<engine::ScrollRect>();
    for (const float at : {1.0f, 0.5f, 0.0f}) {
      if (scroll) scroll->SetVerticalNormalizedPosition(at);
      problems = CheckAtEverySize(settings);
      EXPECT_TRUE(problems.empty()) << "page " << page << " scrolled to " << at << ":\n" << Join(problems);
    }
  }
}

TEST_P(TextSizeLayoutTest, EveryWindowOfALevelFitsReadsAndKeepsItsTextsApart) {
  StartLevel();
  // The HUD's counts at their widest: two-figure gems, an hour on the clock.
  auto& stats = *run->engine().world().FindObjectOfType<GUI::Game::HudStats>();
  stats.TextGems->text = "88/88";
  stats.TextClock->text = stats.TextPauseClock->text = "1:02:03";
  auto problems = CheckEveryCanvas(run->engine().world());
  EXPECT_TRUE(problems.empty()) << Join(problems);

  // The win window with its result typed out in full, the exit confirmation over it.
  auto& manager = *System::GameManager::Instance;
  manager.Points = 1234;
  manager.StartTime = {engine::Time::Now().seconds - 754.25};
  Player::PlayerController::Instance->OnWin.Invoke();
  Seconds(4);
  auto& gui = *GUI::Game::GameGUISystem::Instance;
  gui.Win.BadgeNewBest->SetActive(true);
  problems = CheckAtEverySize(*gui.Win.CanvasObj);
  EXPECT_TRUE(problems.empty()) << Join(problems);

  // The loading cover at rest, with the text of a real load.
  System::LoadingSystem::Instance->Restart();
  while (LoadingCover().enabled() &&
         System::LoadingSystem::Instance->Loading.Base->transform().localPosition() != engine::Vec3(0))
    ASSERT_TRUE(run->Frame());
  EXPECT_FALSE(System::LoadingSystem::Instance->Loading.TextLoadProgress->text.empty());
  problems = CheckAtEverySize(LoadingCover());
  EXPECT_TRUE(problems.empty()) << Join(problems);
}

INSTANTIATE_TEST_SUITE_P(TextSizes, TextSizeLayoutTest, ::testing::Values(100, 125, 150),
                         [](const auto& p) { return std::to_string(p.param) + "percent"; });

TEST_F(LayoutCheckTest, TheAdvertCardFitsAndReads) {
  StartLevel();
  auto prefab = run->engine().resources().Load<engine::Prefab>("prefabs/AdvertCard.prefab");
  engine::GameObject& card = engine::Instantiate(*prefab);
  const auto problems = CheckAtEverySize(*card.GetComponent<engine::Canvas>());
  EXPECT_TRUE(problems.empty()) << Join(problems);
}

// The check sees what players saw before the canvases kept their safe box: at 720x1280 the
// advert card and the win panel ran off the screen's sides.
TEST_F(LayoutCheckTest, FailsOnThePortraitLayoutOfCanvasesWithoutASafeBox) {
  StartLevel();
  auto prefab = run->engine().resources().Load<engine::Prefab>("prefabs/AdvertCard.prefab");
  engine::GameObject& card = engine::Instantiate(*prefab);
  card.GetComponent<engine::CanvasScaler>()->safeSize = {0, 0};
  const int w = engine::Screen::width(), h = engine::Screen::height();
  engine::Screen::Set(720, 1280);
  const auto problems = engine::ui::CheckLayout(*card.GetComponent<engine::Canvas>());
  engine::Screen::Set(w, h);
  ASSERT_FALSE(problems.empty());
  EXPECT_NE(problems.front().find("AdvertCard/Panel leaves the screen"), std::string::npos) << Join(problems);
}

// A hint board's words read against the board behind them (large text: 3:1), in every level.
TEST_F(LayoutCheckTest, HintBoardsReadAgainstTheirBoards) {
  int boards = 0;
  for (int level = 1; level <= BuildLevelCount(); ++level) {
    app::Options o = Options();
    o.level = level;
    o.frames = 100000;
    Start(o);
    while (run->engine().scenes().activeScene().buildIndex != level) ASSERT_TRUE(run->Frame());
    for (engine::Transform* root : run->engine().world().Roots())
      for (engine::WorldText* text : root->gameObject().GetComponentsInChildren<engine::WorldText>(true)) {
        const engine::Transform* sign = text->transform().parent();
        const auto* board = sign ? sign->Find("Board") : nullptr;
        const auto* look = board ? board->gameObject().GetComponent<engine::Renderer>() : nullptr;
        if (!look || !look->sharedMaterial()) continue;
        ++boards;
        const engine::Color back = look->sharedMaterial()->color();
        const float contrast = engine::ui::ContrastRatio(
            engine::ui::RelativeLuminance(text->color.r, text->color.g, text->color.b),
            engine::ui::RelativeLuminance(back.r, back.g, back.b));
        EXPECT_GE(contrast, 3.0f) << "level " << level << ": \"" << text->text << "\"";
      }
  }
  EXPECT_GT(boards, 0);
}
