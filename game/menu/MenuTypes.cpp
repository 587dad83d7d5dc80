/*
 * Ties the menu's component classes to the text names of their scene-file fields. One function
 * makes a chained statement per class, pairing strings with member pointers, so the type of each
 * value comes from the member itself. State that exists only while the menu runs, such as the
 * slide coroutines of MenuSystem or the page number of SettingsPages, is left out.
 */
#include "game/menu/MenuTypes.h"

#include "engine/core/FieldChecks.h"
#include "engine/core/Registry.h"
#include "game/menu/ConfirmationDialog.h"
#include "game/menu/GUIBindings.h"
#include "game/menu/GUIAccessibility.h"
#include "game/menu/GUIControls.h"
#include "game/menu/GUISettings.h"
#include "game/menu/MenuShopItem.h"
#include "game/menu/MenuSystem.h"
#include "game/menu/SettingsPages.h"

namespace Game {

void RegisterMenuTypes(engine::Registry& registry) {
  using namespace GUI::Menu;
  // The two press-animation members are inherited, so a plain member pointer would have the base
  // class's type; the casts turn it into a pointer to a MenuSystem member. CurrentActiveWindow and
  // LastActiveWindow are enum values whose names come by position from EnumNames in MenuSystem.h:
  // LevelSelect is 1 and names[1]. A window added to the enum needs its name at the same position
  // there.
  registry.Register<MenuSystem>("MenuSystem")
      .Field("Main", &MenuSystem::Main)
      .Field("LevelSelect", &MenuSystem::LevelSelect)
      .Field("Settings", &MenuSystem::Settings)
      .Field("Shop", &MenuSystem::Shop)
      .Field("Info", &MenuSystem::Info)
      .Field("PressAnimationCurve", static_cast<engine::AnimationCurve MenuSystem::*>(&MenuSystem::PressAnimationCurve))
      .Field("PressAnimationDuration", static_cast<float MenuSystem::*>(&MenuSystem::PressAnimationDuration))
      .Field("CurrentActiveWindow", &MenuSystem::CurrentActiveWindow)
      .Field("LastActiveWindow", &MenuSystem::LastActiveWindow);
  registry.Register<ConfirmationDialog>("ConfirmationDialog")
      .Field("Canvas", &ConfirmationDialog::Canvas)
      .Field("DialogText", &ConfirmationDialog::DialogText)
      .Field("Container", &ConfirmationDialog::Container)
      .Field("ButtonPrefab", &ConfirmationDialog::ButtonPrefab, engine::check::TemplateWith{"Button"})
      .Method("HideDialog", &ConfirmationDialog::HideDialog);
  registry.Register<GUISettings>("GUISettings")
      .Field("Audio", &GUISettings::Audio)
      .Field("Graphics", &GUISettings::Graphics)
      .Field("Play", &GUISettings::Play)
      .Field("Save", &GUISettings::Save);
  registry.Register<GUIControls>("GUIControls")
      .Field("Sensitivity", &GUIControls::Sensitivity)
      .Field("SteeringCurve", &GUIControls::SteeringCurve)
      .Field("InvertForward", &GUIControls::InvertForward)
      .Field("TouchSticks", &GUIControls::TouchSticks)
      .Field("StickSize", &GUIControls::StickSize)
      .Field("DeadZone", &GUIControls::DeadZone)
      .Field("SwapSticks", &GUIControls::SwapSticks)
      .Field("OneStick", &GUIControls::OneStick)
      .Field("KeyBindings", &GUIControls::KeyBindings);
  registry.Register<GUIBindings>("GUIBindings")
      .Field("Rows", &GUIBindings::Rows)
      .Field("RestoreDefaults", &GUIBindings::RestoreDefaults)
      .Field("Prompt", &GUIBindings::Prompt)
      .Field("PromptText", &GUIBindings::PromptText)
      .Field("NoteText", &GUIBindings::NoteText);
  registry.Register<GUIAccessibility>("GUIAccessibility")
      .Field("TextSize", &GUIAccessibility::TextSize)
      .Field("ReducedMotion", &GUIAccessibility::ReducedMotion);
  // Pages is a list of records whose own fields are listed in SettingsPages::Page::Describe, so a
  // new member of a page is added there, not here. The Toggle below is the page button; the Toggle
  // inside a page is that button's caption.
  registry.Register<SettingsPages>("SettingsPages")
      .Field("Pages", &SettingsPages::Pages)
      .Field("Toggle", &SettingsPages::Toggle)
      .Field("ToggleText", &SettingsPages::ToggleText);
  registry.Register<MenuShopItem>("MenuShopItem").Field("Index", &MenuShopItem::Index).Field("Object", &MenuShopItem::Object);
}

}  // namespace Game
