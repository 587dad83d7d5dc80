#pragma once
// The level select: one button per level of the build, in build order, with its number, name,
// best points and time, or why it cannot be played. A playable level loads behind the cover;
// another one shows its lock and plays the refusal sound. A level with a kept best run offers
// "Watch", which plays that run.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/FieldChecks.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/gui/GUIBase.h"
#include "game/gui/IReturnable.h"
#include "game/progress/SaveData.h"
#include "game/progress/SceneData.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace GUI::Menu {

class MenuLevelSelect : public GUIBase, public IReturnable {
 public:
  engine::Ref<engine::Button> Return;
  // Root: button and image; 0/0/0 number, 0/0/1 name, 0/1 statistics, 1 the lock overlay.
  std::shared_ptr<engine::Prefab> ButtonLevelPrefab;
  engine::Ref<engine::RectTransform> ScrollViewContent;
  engine::Color DefaultButtonColor{0.3882353f, 0.6745098f, 0.8980392f, 1};
  engine::Color BonusButtonColor{0.8980392f, 0.3882353f, 0.4018184f, 1};
  // The picture a bonus level's number badge takes (a seal), so that a bonus card differs
  // in shape too; none: only the colour tells.
  std::shared_ptr<engine::Texture> BonusBadge;

  void Initialize() override;

  // The statistics of an unlocked level: "Points" and "Time" rows padded to 8 and 6.
  static std::string StatisticsText(std::int32_t points, double time);

  static void Describe(engine::RecordFields<MenuLevelSelect>& f) {
    DescribeBase(f);
    f.Field("Return", &MenuLevelSelect::Return);
    f.Field("ButtonLevelPrefab", &MenuLevelSelect::ButtonLevelPrefab, engine::check::TemplateWith{"Button"});
    f.Field("ScrollViewContent", &MenuLevelSelect::ScrollViewContent);
    f.Field("DefaultButtonColor", &MenuLevelSelect::DefaultButtonColor);
    f.Field("BonusButtonColor", &MenuLevelSelect::BonusButtonColor);
    f.Field("BonusBadge", &MenuLevelSelect::BonusBadge);
  }

 private:
  void CreateLevelButton(const System::SceneData& scene);
  void OnLevelClicked(std::int32_t index, engine::GameObject& button) const;
  void AddWatch(engine::Transform& card, std::int32_t index);
  static void OnWatchClicked(const std::string& scene);

  // The save as the list was built; the click handlers decide on it.
  System::SaveData _saveData;
};

}  // namespace GUI::Menu
