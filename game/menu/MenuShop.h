#pragma once
// The skin shop: one panel per skin of "PlayerSkins" with a preview of the ball in it, its
// name, price and description, and an overlay for its state (active, owned, affordable, too
// expensive). An owned skin is worn at a click; an affordable one is bought after a
// confirmation; a click on one too expensive pulses the points panel. Every change is saved.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FieldChecks.h"
#include "engine/core/Codec.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gui/GUIBase.h"
#include "game/gui/IReturnable.h"
#include "game/progress/SaveData.h"

namespace engine {
class Camera;
class GameObject;
class RawImage;
}  // namespace engine

namespace Player {
struct PlayerSkin;
}

namespace GUI::Menu {

class MenuShopItem;

class MenuShop : public GUIBase, public IReturnable {
 public:
  // One light of the preview scene.
  struct LightObj {
    engine::Vec3 Rotation{0, 0, 0};  // Euler angles, degrees
    float Intensity = 1;
    engine::Color Color = engine::Color::White();

    static void Describe(engine::RecordFields<LightObj>& f) {
      f.Field("Rotation", &LightObj::Rotation);
      f.Field("Intensity", &LightObj::Intensity);
      f.Field("Color", &LightObj::Color);
    }
  };

  static constexpr const char* ACTIVE_TEXT = "[Active]";
  static constexpr int PREVIEW_LAYER = 31;

  engine::Ref<engine::Button> ButtonExit;
  engine::Ref<engine::Transform> PanelPoints;
  engine::Ref<engine::Text> TextPoints;
  engine::Ref<engine::RectTransform> ScrollViewContent;
  // Root: a button, a raw image somewhere for the preview; 0/0 name, 0/1 background image,
  // 0/2 price, 0/3 description; 1 the overlay with 1/0 the lock icon and 1/1 its label.
  std::shared_ptr<engine::Prefab> ItemPrefab;
  glm::ivec2 PreviewRenderSize{256, 256};
  engine::Color LockedColor{0.5254902f, 0.9921569f, 1, 0.2509804f};
  engine::Color ActiveColor{1, 0.6f, 0.6f, 0.2509804f};
  std::vector<LightObj> LightObjects;
  // The lock icon's pictures: closed over a skin too dear, opened over one the points can buy
  // (so the two differ in shape, not only in tint); none: the template's own picture stays.
  std::shared_ptr<engine::Texture> LockIcon;
  std::shared_ptr<engine::Texture> OpenLockIcon;

  void Initialize() override;

  // Creates every item panel; their previews wait for RenderPreviews.
  void CreateShopItems();
  // Renders the ball in each skin into its panel, once: on the menu's second frame (after the
  // first is shown), or when the shop opens if that comes first.
  void RenderPreviews();
  engine::GameObject& InitializeRenderCamera();
  engine::GameObject& CreateLight(const engine::Vec3& rot, float intensity, const engine::Color& color);
  engine::GameObject& CreateItemPanel(const std::shared_ptr<Player::PlayerSkin>& data, std::int32_t index);
  // Sets every panel's overlay from a save record.
  void RefreshShopItems(const System::SaveData& saveData);
  static System::SaveData GetSaveData();

  static void Describe(engine::RecordFields<MenuShop>& f) {
    DescribeBase(f);
    f.Field("ButtonExit", &MenuShop::ButtonExit);
    f.Field("PanelPoints", &MenuShop::PanelPoints);
    f.Field("TextPoints", &MenuShop::TextPoints);
    f.Field("ScrollViewContent", &MenuShop::ScrollViewContent);
    f.Field("ItemPrefab", &MenuShop::ItemPrefab, engine::check::TemplateWith{"Button"});
    f.Field("PreviewRenderSize", &MenuShop::PreviewRenderSize, engine::check::Between{1, engine::check::kMaxPictureSide});
    f.Field("LockedColor", &MenuShop::LockedColor);
    f.Field("ActiveColor", &MenuShop::ActiveColor);
    f.Field("LightObjects", &MenuShop::LightObjects);
    f.Field("LockIcon", &MenuShop::LockIcon);
    f.Field("OpenLockIcon", &MenuShop::OpenLockIcon);
  }

 private:
  // A panel's picture still to render, with the skin it shows.
  struct PendingPreview {
    std::shared_ptr<Player::PlayerSkin> Skin;
    engine::Ref<engine::RawImage> Image;
  };
  std::vector<PendingPreview> _pendingPreviews;

  void OnItemClicked(const MenuShopItem& item);
  void Buy(System::SaveData save, std::int32_t index, const Player::PlayerSkin& skin);
  void SetPoints(std::int32_t points);
  void RefreshItem(MenuShopItem& item, const System::SaveData& saveData) const;
};

}  // namespace GUI::Menu
