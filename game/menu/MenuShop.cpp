/*
 * Fills the shop with one panel per skin, draws the preview pictures and handles wearing and
 * buying. CreateShopItems makes the panels and queues their pictures; RenderPreviews later draws
 * the whole queue with a temporary camera, sphere and lights. A click loads the save afresh, and a
 * change is written to the file before any panel or points label shows it, so a failed write
 * leaves the screen as it was. A skin's position in the loaded list is its identity in the save,
 * both for ownership and for the active skin.
 */
#include "game/menu/MenuShop.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "game/foundation/CoroutineExtension.h"
#include "game/progress/PlayerSkin.h"
#include "game/progress/SkinCatalogue.h"
#include "game/menu/ConfirmationDialog.h"
#include "game/menu/MenuPalette.h"
#include "game/menu/MenuShopItem.h"
#include "game/menu/MenuSystem.h"
#include "game/menu/TemplateChildren.h"
#include "game/progress/SaveRecord.h"
#include "game/progress/SaveSystem.h"

namespace GUI::Menu {

namespace {

void SetActive(engine::Transform* t, bool active) {
  if (t) t->gameObject().SetActive(active);
}

// An index past the end of the array counts as not owned, so a save with fewer entries than there
// are skins still works: with 2 entries, skin 3 is simply locked. The sign is tested before the
// cast, which would turn -1 into a huge number.
bool Owns(const System::SaveData& save, std::int32_t index) {
  return index >= 0 && static_cast<std::size_t>(index) < save.SkinUnlockedArray.size() &&
         save.SkinUnlockedArray[static_cast<std::size_t>(index)];
}

// False when the file could not be written; the change is then not made.
bool TrySave(System::SaveData& save) {
  // Callers pass a changed copy of the save, so on failure they can just drop it.
  try {
    System::SaveSystem::Save(save, 0);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Said where the player looks, with the refusal tone; the line on stderr comes from the save.
void ShowNotSaved() {
  MenuSystem& menu = *MenuSystem::Instance;
  menu.PlaySound(MenuSystem::SOUND_REFUSE);
  ConfirmationDialog& dialog = *ConfirmationDialog::Instance;
  // After a failed purchase the confirmation is still open and has to be closed before the message
  // takes its place; after a failed change of skin no dialog is open.
  if (menu.CurrentActiveWindow == MenuSystem::Window::ConfirmationDialog) dialog.HideDialog();
  dialog.ShowDialog(System::SaveSystem::NOT_SAVED_TEXT, {{[] { ConfirmationDialog::Instance->HideDialog(); }, Palette::CANCEL, "OK"}});
}

}  // namespace

void MenuShop::Initialize() {
  const auto save = System::SaveSystem::Load();
  // Without a loaded save the label is left empty rather than showing a number.
  if (TextPoints) TextPoints->text = save ? fmt::format("{0}", save->Points) : std::string();

  const std::function<void()> back = [] { MenuSystem::Instance->ReturnToMain(MenuSystem::Window::Shop); };
  if (ButtonExit) ButtonExit->onClick.AddListener(back);
  CreateShopItems();
  OnReturn = back;
}

System::SaveData MenuShop::GetSaveData() { return System::LoadOrRecreate(); }

engine::GameObject& MenuShop::InitializeRenderCamera() {
  engine::GameObject& object = engine::CreateGameObject("RenderCamera");
  auto& camera = object.AddComponent<engine::Camera>();
  camera.clearFlags = engine::CameraClearFlags::SolidColor;
  // The default colour, transparent, so the panel's own background shows around the ball.
  camera.backgroundColor.a = 0;
  // Only the layer of the preview sphere is drawn, which keeps the rest of the menu out of the
  // pictures. The shift is unsigned because layer 31 is the top bit of a 32-bit mask.
  camera.cullingMask = 1u << PREVIEW_LAYER;
  camera.allowPostProcessing = false;
  object.transform().SetLocalPosition(engine::Vec3(0, 0, -1));
  return object;
}

// The rotation is in degrees. The light stays in the scene until the caller destroys it.
engine::GameObject& MenuShop::CreateLight(const engine::Vec3& rot, float intensity, const engine::Color& color) {
  engine::GameObject& object = engine::CreateGameObject("Light");
  object.transform().SetRotation(engine::math::Euler(rot));
  auto& light = object.AddComponent<engine::Light>();
  light.type = engine::LightType::Directional;
  light.color = color;
  light.intensity = intensity;
  light.shadows = engine::LightShadows::None;
  return object;
}

void MenuShop::CreateShopItems() {
  const auto skins = Player::LoadSkins();
  for (std::size_t i = 0; i < skins.size(); ++i) {
    engine::GameObject& panel = CreateItemPanel(skins[i], static_cast<std::int32_t>(i));
    // The index given to the panel is the skin's place in this list and is what the save stores,
    // so reordering the skins would change which ones a player owns.
    _pendingPreviews.push_back({skins[i], panel.GetComponentInChildren<engine::RawImage>(true)});
  }
}

void MenuShop::RenderPreviews() {
  // RenderPreviews is called both from the menu's update and whenever the shop opens; the emptied
  // queue makes every call after the first successful one return here.
  if (_pendingPreviews.empty()) return;
  engine::GameObject& cameraObject = InitializeRenderCamera();
  auto& camera = *cameraObject.GetComponent<engine::Camera>();

  engine::GameObject& sphere = engine::CreateGameObject("Sphere");
  sphere.SetLayer(PREVIEW_LAYER);
  auto& look = sphere.AddComponent<engine::MeshRenderer>();
  look.mesh = engine::Mesh::Primitive(engine::PrimitiveType::Sphere);

  // A size of zero or less still gives a target of one pixel.
  const int width = std::max(1, PreviewRenderSize.x);
  const int height = std::max(1, PreviewRenderSize.y);
  auto target = std::make_shared<engine::RenderTexture>(width, height, 0);
  target->mipmaps = false;
  camera.targetTexture = target;
  // ReadPixels below takes its pixels from the active render texture, so the camera's target must
  // also be the active one.
  engine::RenderTexture::SetActive(target);

  // The previews' shadowless light needs programs nothing else in the menu draws with: they
  // go again once the pictures are made.
  const std::uint64_t compiled = engine::Shader::CompileCount();
  // Kept so that the lights can be destroyed with the sphere and the camera at the end.
  std::vector<engine::GameObject*> lights;
  for (const LightObj& light : LightObjects) lights.push_back(&CreateLight(light.Rotation, light.Intensity, light.Color));

  // One sphere and one target serve all skins, so each picture has to be read back before the next
  // render overwrites it.
  for (const PendingPreview& pending : _pendingPreviews) {
    look.SetSharedMaterial(pending.Skin->Material);
    camera.Render();
    auto preview = std::make_shared<engine::Texture>(width, height);
    preview->mipmaps = false;
    preview->ReadPixels(engine::Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}, 0, 0);
    preview->Apply();
    // The panel may have no raw image, or may be gone by the time the queue is drawn.
    if (pending.Image) pending.Image->texture = preview;
  }
  _pendingPreviews.clear();

  // The target is detached from the global state and from the camera before it is released, so
  // neither goes on pointing at it.
  engine::RenderTexture::SetActive(nullptr);
  camera.targetTexture.reset();
  target->Release();
  // Programs compiled before the count was taken stay, as the rest of the menu may draw with them.
  engine::Shader::ReleaseCompiledSince(compiled);
  engine::Destroy(sphere);
  engine::Destroy(cameraObject);
  for (engine::GameObject* light : lights) engine::Destroy(*light);
}

engine::GameObject& MenuShop::CreateItemPanel(const std::shared_ptr<Player::PlayerSkin>& data, std::int32_t index) {
  engine::GameObject& copy =
      engine::Instantiate(*ItemPrefab, ScrollViewContent ? &ScrollViewContent->transform() : nullptr);
  copy.SetName("ShopItem-" + data->Name);
  // Index and Object must be set before the refresh below, which reads both to choose the overlay.
  auto& item = copy.AddComponent<MenuShopItem>();
  item.Index = index;
  item.Object = data;

  engine::Transform& root = copy.transform();
  if (auto* label = FirstAt<engine::Text>(root, {0, 0})) label->text = data->Name;
  if (auto* background = FirstAt<engine::Image>(root, {0, 1})) background->color = data->BackgroundColor;
  if (auto* price = FirstAt<engine::Text>(root, {0, 2})) price->text = fmt::format("{0} points", data->Cost);
  if (auto* description = FirstAt<engine::Text>(root, {0, 3})) description->text = data->Description;

  // This goes over every panel in the list, the new one included, which gets its first overlay
  // state here.
  RefreshShopItems(GetSaveData());

  // The handler checks this reference at the click, since the panel may have been destroyed
  // meanwhile.
  const engine::Ref<MenuShopItem> clicked = &item;
  if (auto* button = copy.GetComponent<engine::Button>())
    button->onClick.AddListener([this, clicked] {
      if (clicked) OnItemClicked(*clicked);
    });
  return copy;
}

void MenuShop::RefreshShopItems(const System::SaveData& saveData) {
  if (!ScrollViewContent) return;
  // By their own activity: at scene start the list is not yet active in the hierarchy.
  for (MenuShopItem* item : ScrollViewContent->gameObject().GetComponentsInChildren<MenuShopItem>(true))
    if (item->gameObject().activeSelf()) RefreshItem(*item, saveData);
}

void MenuShop::RefreshItem(MenuShopItem& item, const System::SaveData& saveData) const {
  engine::Transform& root = item.transform();
  engine::Transform* overlay = ChildAt(root, {1});
  engine::Transform* lock = ChildAt(root, {1, 0});
  engine::Transform* label = ChildAt(root, {1, 1});
  auto* overlayImage = overlay ? overlay->gameObject().GetComponent<engine::Image>() : nullptr;
  auto* lockImage = lock ? lock->gameObject().GetComponent<engine::Image>() : nullptr;
  // Colour and text are reset first, so a panel that was active before does not keep the active
  // tint.
  if (overlayImage) overlayImage->color = LockedColor;
  if (auto* text = label ? label->gameObject().GetComponent<engine::Text>() : nullptr) text->text = ACTIVE_TEXT;

  // The active skin is tested before ownership, so it shows as active even if the save does not
  // list it as unlocked.
  if (saveData.CurrentActiveSkin == item.Index) {
    SetActive(overlay, true);
    if (overlayImage) overlayImage->color = ActiveColor;
    SetActive(lock, false);
    SetActive(label, true);
  } else if (Owns(saveData, item.Index)) {
    // The label is a child of the overlay, so hiding the overlay hides it too, whatever its own
    // state.
    SetActive(overlay, false);
    SetActive(lock, false);
    SetActive(label, true);
  } else {
    // A balance equal to the cost is enough, matching the test in OnItemClicked.
    const bool affordable = saveData.Points >= item.Object->Cost;
    SetActive(overlay, true);
    SetActive(lock, true);
    SetActive(label, false);
    if (lockImage) {
      lockImage->color = affordable ? ActiveColor : engine::Color::White();
      // With no picture set for this state, the sprite already on the lock stays.
      if (const auto& icon = affordable ? OpenLockIcon : LockIcon) lockImage->sprite = icon;
    }
  }
}

void MenuShop::OnItemClicked(const MenuShopItem& item) {
  System::SaveData save = GetSaveData();
  MenuSystem& menu = *MenuSystem::Instance;
  if (save.CurrentActiveSkin == item.Index) return;
  if (Owns(save, item.Index)) {
    // Only the local copy changes here; the panels follow once it has been written.
    save.CurrentActiveSkin = item.Index;
    // A change that cannot be kept is refused, as a purchase is, and said in the dialog.
    if (TrySave(save))
      RefreshShopItems(save);
    else
      ShowNotSaved();
    return;
  }
  const Player::PlayerSkin& skin = *item.Object;
  if (save.Points < skin.Cost) {
    if (PanelPoints) menu.PressAnimation(*PanelPoints);
    menu.PlaySound(MenuSystem::SOUND_REFUSE);
    return;
  }
  // Index and skin are copied out of the item because the dialog is answered later, when the panel
  // may no longer exist; the shared pointer keeps the skin alive until then. The save is captured
  // by value too, so Buy works from the balance as it was when the dialog opened.
  const std::int32_t index = item.Index;
  const std::shared_ptr<Player::PlayerSkin> held = item.Object;
  ConfirmationDialog::Instance->ShowDialog(
      fmt::format("Purchase {0} for {1} points?", skin.Name, skin.Cost),
      {{[this, save, index, held] { Buy(save, index, *held); }, Palette::PURCHASE, "Purchase", engine::Color::Black()},
       {[] { ConfirmationDialog::Instance->HideDialog(); }, Palette::CANCEL, "Cancel"}});
}

// A skin bought is worn at once. When the save cannot be written nothing changes and the
// purchase is refused, said in the dialog.
void MenuShop::Buy(System::SaveData save, std::int32_t index, const Player::PlayerSkin& skin) {
  // Wide enough for any balance and cost; a cost below 0 never raises the balance.
  const std::int64_t points = std::max(save.Points, 0);
  // With 120 points, a cost of 50 leaves 70, a cost of 200 leaves 0, and a cost of -10 would give
  // 130 but is held at 120. The result therefore always fits back into 32 bits.
  const auto balance = static_cast<std::int32_t>(std::clamp<std::int64_t>(points - skin.Cost, 0, points));
  save.Points = balance;
  save.CurrentActiveSkin = index;
  // The array grows just far enough to hold this skin: buying index 4 with 2 entries resizes it to
  // 5, and the skipped skins 2 and 3 stay locked.
  if (static_cast<std::size_t>(index) >= save.SkinUnlockedArray.size())
    save.SkinUnlockedArray.resize(static_cast<std::size_t>(index) + 1, false);
  save.SkinUnlockedArray[static_cast<std::size_t>(index)] = true;

  MenuSystem& menu = *MenuSystem::Instance;
  // Nothing on screen has changed yet, so a refusal has nothing to undo.
  if (!TrySave(save)) {
    ShowNotSaved();
    return;
  }
  SetPoints(balance);
  RefreshShopItems(save);
  menu.PlaySound(MenuSystem::SOUND_PURCHASE);
  ConfirmationDialog::Instance->HideDialog();
}

// The main menu shows the balance in a label of its own, which is updated here as well so that it
// is right when the player goes back.
void MenuShop::SetPoints(std::int32_t points) {
  const std::string text = fmt::format("{0}", points);
  if (TextPoints) TextPoints->text = text;
  if (auto& main = MenuSystem::Instance->Main; main.TextPoints) main.TextPoints->text = text;
}

}  // namespace GUI::Menu
