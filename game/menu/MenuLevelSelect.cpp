/*
 * Builds one card per level and answers the clicks on it. Initialize loads the scene list and the
 * save, then CreateLevelButton fills each card from both and AddWatch adds the replay offer to
 * unlocked ones. The click handlers decide on the save copy taken in Initialize, so it has to be
 * loaded before the cards are made, and a level unlocked later counts only once Initialize runs
 * again. Replays are looked up by scene path, levels by build index.
 */
#include "game/menu/MenuLevelSelect.h"

#include <cstdio>
#include <optional>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gui/DecimalFormat.h"
#include "game/menu/MenuSystem.h"
#include "game/menu/TemplateChildren.h"
#include "game/progress/LoadingSystem.h"
#include "game/progress/SaveRecord.h"
#include "game/progress/SceneSystem.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/ReplayWatch.h"

namespace GUI::Menu {

namespace {

void SetLabel(engine::Transform& root, std::initializer_list<int> path, const std::string& text) {
  if (auto* label = FirstAt<engine::Text>(root, path)) label->text = text;
}

void SetOverlay(engine::Transform& root, bool shown) {
  if (engine::Transform* overlay = ChildAt(root, {1})) overlay->gameObject().SetActive(shown);
}

// 999 is shown as it is and 1000 becomes "999+", so large scores stay within the six-character
// column.
std::string PointsText(std::int32_t points) { return points >= 1000 ? "999+" : std::to_string(points); }

std::string TimeText(double time) {
  // From 1000 seconds on the fixed text is exactly six characters, the width of its column.
  return time < 1000 ? GUI::FormatUpToTwoDecimals(time) + "s" : "999s +";
}

}  // namespace

std::string MenuLevelSelect::StatisticsText(std::int32_t points, double time) {
  // The widths are minimums that fill with spaces on the right: 1200 points give "Points", two
  // spaces, "999+", two spaces. Only the first row ends in a line break.
  return fmt::format("{:<8}{:<6}\n", "Points", PointsText(points)) + fmt::format("{:<8}{:<6}", "Time", TimeText(time));
}

void MenuLevelSelect::Initialize() {
  const std::function<void()> back = [] { MenuSystem::Instance->ReturnToMain(MenuSystem::Window::LevelSelect); };
  if (Return) Return->onClick.AddListener(back);

  const std::vector<System::SceneData> scenes = System::SceneSystem::LoadSceneData();
  _saveData = System::LoadOrRecreate();
  // Build index 0 gets no card. The scene data is indexed by build index as well, and at() throws
  // if it holds fewer entries than the build has scenes.
  for (std::int32_t i = 1; i < engine::Engine::Current().scenes().sceneCountInBuildSettings(); ++i)
    CreateLevelButton(scenes.at(static_cast<std::size_t>(i)));

  OnReturn = back;
}

void MenuLevelSelect::CreateLevelButton(const System::SceneData& scene) {
  engine::GameObject& copy = engine::Instantiate(*ButtonLevelPrefab, ScrollViewContent ? &ScrollViewContent->transform() : nullptr);
  engine::Transform& root = copy.transform();
  const std::string name = scene.DisplayName();
  copy.SetName(name);

  // The match is case-sensitive and made on the scene's own name, not on the display name shown on
  // the card.
  const bool bonus = scene.Name.find("Bonus") != std::string::npos;
  if (auto* image = copy.GetComponent<engine::Image>()) image->color = bonus ? BonusButtonColor : DefaultButtonColor;
  // Besides its colour, a bonus level's number sits on a seal instead of a round badge.
  if (auto* badge = bonus && BonusBadge ? FirstAt<engine::Image>(root, {0, 0, 0}) : nullptr) {
    badge->sprite = BonusBadge;
    badge->cornerRadius = 0;
  }
  SetLabel(root, {0, 0, 0}, fmt::format("{0}", scene.Index));
  SetLabel(root, {0, 0, 1}, name);

  // A negative index turns into a huge unsigned value, so the size checks below also reject it.
  const auto i = static_cast<std::size_t>(scene.Index);
  if (i < _saveData.LevelDataArray.size() && _saveData.LevelDataArray[i].Unlocked) {
    const System::LevelData& level = _saveData.LevelDataArray[i];
    SetOverlay(root, false);
    SetLabel(root, {0, 1}, StatisticsText(level.Points, level.Time));
  } else if (i < _saveData.LevelDataArray.size()) {
    // The level has a record but is locked: the overlay keeps the state the template gave it until
    // a click shows it.
    SetLabel(root, {0, 1}, "No data available");
  } else {
    SetLabel(root, {0, 1}, "Level unavailable");
    SetOverlay(root, false);
  }

  if (i < _saveData.LevelDataArray.size() && _saveData.LevelDataArray[i].Unlocked) AddWatch(root, scene.Index);

  // The handler tests this reference at the click, because the card may have been destroyed by
  // then.
  const engine::Ref<engine::GameObject> button = &copy;
  if (auto* b = copy.GetComponent<engine::Button>())
    b->onClick.AddListener([this, index = scene.Index, button] {
      if (button) OnLevelClicked(index, *button);
    });
}

// A level with a kept best run offers to watch it.
void MenuLevelSelect::AddWatch(engine::Transform& card, std::int32_t index) {
  engine::Transform* watch = ChildAt(card, {2});
  auto* recorder = Replays::ReplayRecorder::Instance;
  if (!watch || !recorder || !Replays::ReplayWatch::Instance) return;
  const std::string scene = engine::Engine::Current().scenes().PathOf(index);
  if (!recorder->store().HasBest(scene)) return;
  // Reached only when a best run exists; on other cards the watch child stays as the template has
  // it.
  watch->gameObject().SetActive(true);
  if (auto* b = watch->gameObject().GetComponent<engine::Button>()) b->onClick.AddListener([scene] { OnWatchClicked(scene); });
}

void MenuLevelSelect::OnWatchClicked(const std::string& scene) {
  auto* recorder = Replays::ReplayRecorder::Instance;
  auto* watch = Replays::ReplayWatch::Instance;
  if (!recorder || !watch || Replays::ReplayWatch::Watching()) return;
  std::string problem;
  std::optional<Replays::Replay> best = recorder->store().LoadBest(scene, &problem);
  // An empty text from Watch means the run has started; otherwise its reason is reported below,
  // just like a failed load.
  if (best) problem = watch->Watch(std::move(*best));
  if (problem.empty()) return;
  std::fprintf(stderr, "ferrolune: the best run of %s cannot be watched: %s\n", scene.c_str(), problem.c_str());
  MenuSystem::Instance->PlaySound(MenuSystem::SOUND_REFUSE);
}

void MenuLevelSelect::OnLevelClicked(std::int32_t index, engine::GameObject& button) const {
  const auto i = static_cast<std::size_t>(index);
  if (i < _saveData.LevelDataArray.size() && _saveData.LevelDataArray[i].Unlocked) {
    System::LoadingSystem::Instance->LoadScene(index);
    return;
  }
  // The card was passed in so that the lock appears on the very one clicked.
  SetOverlay(button.transform(), true);
  MenuSystem::Instance->PlaySound(MenuSystem::SOUND_REFUSE);
}

}  // namespace GUI::Menu
