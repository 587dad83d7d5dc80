/*
 * Connects the settings window's sliders to the audio, the renderer and the stored preferences.
 * Awake first sets ranges and change handlers, then SetSavedValues pushes the stored values into
 * the sliders, so those handlers also do the labelling and applying at start. A handler typically
 * labels, applies and saves; the post-processing and ghost switches only label and save. Deleting
 * the save runs apart from this: button, confirmation dialog, DeleteSave, scene reload.
 */
#include "game/menu/GUISettings.h"

#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Image.h"
#include "game/level/GameManager.h"
#include "game/menu/ConfirmationDialog.h"
#include "game/menu/MenuPalette.h"
#include "game/progress/LoadingSystem.h"
#include "game/progress/SaveSystem.h"
#include "game/replay/BestRunGhost.h"

namespace GUI::Menu {

namespace {

// A widget without a slider is skipped, as SetLabel and SetValue skip a missing part, so a window
// may leave out rows.
void OnChange(GUISettings::SettingPrefab& widget, std::function<void(float)> handler) {
  if (widget.Slider) widget.Slider->onValueChanged.AddListener(std::move(handler));
}

void SetLabel(const GUISettings::SettingPrefab& widget, const std::string& text) {
  if (widget.Text) widget.Text->text = text;
}

void SetValue(const GUISettings::SettingPrefab& widget, float value) {
  if (widget.Slider) widget.Slider->SetValue(value);
}

int Rounded(float value) { return static_cast<int>(std::lround(value)); }

}  // namespace

void GUISettings::Awake() {
  SetAudioSettings();
  SetGraphicsSettings();
  SetPlaySettings();
  SetSaveSettings();
  // Must stay last: values set before the ranges and handlers are in place would be neither
  // limited nor applied by them.
  SetSavedValues();
}

void GUISettings::SetAudioSettings() {
  OnChange(Audio.Volume, [this](float value) {
    ApplyVolume(value);
    SaveSetting("Volume", value);
  });
  OnChange(Audio.Music, [this](float value) {
    ApplyMusic(value);
    SaveSetting("Music", value);
  });
}

void GUISettings::ApplyVolume(float value) {
  SetLabel(Audio.Volume, "Volume " + LevelText(value));
  engine::AudioListener::SetVolume(value);
}

void GUISettings::ApplyMusic(float value) {
  SetLabel(Audio.Music, "Music " + LevelText(value));
  // The game manager or its music source may be absent; then only the label changes here.
  if (const auto& manager = System::GameManager::Instance; manager && manager->MusicSource) manager->MusicSource->volume = value;
}

void GUISettings::SetGraphicsSettings() {
  // Integer arguments pick the overload that makes the slider step in whole numbers: three quality
  // levels give positions 0 to 2.
  if (Graphics.QualityPreset.Slider) SetSliderClamp(*Graphics.QualityPreset.Slider, 0, engine::QualitySettings::count() - 1);
  OnChange(Graphics.QualityPreset, [this](float value) {
    const int i = Rounded(value);
    const auto names = engine::QualitySettings::names();
    // An index outside the list gives an empty name in the label instead of reading past the end.
    const std::string name = i >= 0 && i < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(i)] : std::string();
    SetLabel(Graphics.QualityPreset, "Preset (" + name + ")");
    engine::QualitySettings::SetQualityLevel(i, true);
    SaveSetting("Preset", i);
  });

  // Float arguments pick the continuous overload; the lower bound of 0.1 keeps the scale from
  // reaching zero.
  if (Graphics.RenderScale.Slider) SetSliderClamp(*Graphics.RenderScale.Slider, 0.1f, 1.0f);
  OnChange(Graphics.RenderScale, [this](float value) {
    SetLabel(Graphics.RenderScale, RenderScaleText(value));
    // Written to every quality level, not just the current one, so the scale does not depend on
    // which preset is chosen.
    for (int i = 0; i < engine::QualitySettings::count(); ++i) engine::QualitySettings::SetRenderScale(i, value);
    SaveSetting("RenderScale", value);
  });

  AddSwitch(Graphics.PPCA, "ColorAdjustment", "Color Adjustment (");
  AddSwitch(Graphics.PPDOF, "DepthOfField", "Depth of Field (");
  AddSwitch(Graphics.PPMB, "MotionBlur", "Motion Blur (");
  AddSwitch(Graphics.PPVignette, "Vignette", "Vignette (");
}

// A post-processing switch: stored only, read when a level starts.
void GUISettings::AddSwitch(SettingPrefab& widget, const std::string& key, const std::string& prefix) {
  if (widget.Slider) SetSliderClamp(*widget.Slider, 0, 1);
  // The widget is a member and is held by reference; key and prefix are copied because the
  // caller's strings are gone once AddSwitch returns. The prefix ends in an open bracket that the
  // handler closes: "Vignette (" becomes "Vignette (Enabled)".
  OnChange(widget, [&widget, key, prefix](float value) {
    const int a = Rounded(value);
    SetLabel(widget, prefix + GetBool(a) + ")");
    SaveSetting(key, a);
  });
}

// The ghost of the best run: stored only, read when a level starts.
void GUISettings::SetPlaySettings() {
  SettingPrefab& widget = Play.Ghost;
  if (widget.Slider) SetSliderClamp(*widget.Slider, 0, 1);
  OnChange(widget, [&widget](float value) {
    const int a = Rounded(value);
    SetLabel(widget, "Best Run Ghost (" + GetBool(a) + ")");
    SaveSetting(Replays::kGhostPreference, a);
  });
}

void GUISettings::SetSaveSettings() {
  if (Save.DeleteSaveButton) Save.DeleteSaveButton->onClick.AddListener([this] { AskToDeleteSave(); });
}

void GUISettings::SetSavedValues() {
  // The volumes are applied and labelled also when a slider already holds the stored value:
  // what the label says is what plays.
  const float volume = LoadSettingFloat("Volume");
  SetValue(Audio.Volume, volume);
  // Reads the value back from the slider, so a stored value outside the slider's range is applied
  // as the slider holds it. Without a slider the stored value is used directly.
  ApplyVolume(Audio.Volume.Slider ? Audio.Volume.Slider->value() : volume);
  const float music = LoadSettingFloat("Music");
  SetValue(Audio.Music, music);
  ApplyMusic(Audio.Music.Slider ? Audio.Music.Slider->value() : music);
  SetValue(Graphics.QualityPreset, static_cast<float>(LoadSettingInt("Preset")));
  SetValue(Graphics.RenderScale, LoadSettingFloat("RenderScale"));
  SetValue(Graphics.PPCA, static_cast<float>(LoadSettingInt("ColorAdjustment")));
  SetValue(Graphics.PPDOF, static_cast<float>(LoadSettingInt("DepthOfField")));
  SetValue(Graphics.PPMB, static_cast<float>(LoadSettingInt("MotionBlur")));
  SetValue(Graphics.PPVignette, static_cast<float>(LoadSettingInt("Vignette")));
  // Asks GhostShown instead of LoadSettingInt, so the switch agrees with the replay code's own
  // reading of the preference.
  SetValue(Play.Ghost, Replays::GhostShown() ? 1.0f : 0.0f);
}

void GUISettings::SetSliderClamp(engine::Slider& slider, int min, int max) {
  slider.SetWholeNumbers(true);
  slider.SetMinValue(static_cast<float>(min));
  slider.SetMaxValue(static_cast<float>(max));
}

void GUISettings::SetSliderClamp(engine::Slider& slider, float min, float max) {
  slider.SetMinValue(min);
  slider.SetMaxValue(max);
}

// A missing float preference reads as 1: full volume, full music and full render scale.
float GUISettings::LoadSettingFloat(const std::string& key) { return engine::Preferences::GetFloat(key, 1); }

// A missing integer preference reads as 0: the first quality preset, and the post-processing
// switches off.
int GUISettings::LoadSettingInt(const std::string& key) { return engine::Preferences::GetInt(key, 0); }

// The type of the argument chooses the overload and with it the stored type. A key saved as an int
// must be loaded with LoadSettingInt, one saved as a float with LoadSettingFloat.
void GUISettings::SaveSetting(const std::string& key, int value) {
  engine::Preferences::SetInt(key, value);
  engine::Preferences::Save();
}

void GUISettings::SaveSetting(const std::string& key, float value) {
  engine::Preferences::SetFloat(key, value);
  engine::Preferences::Save();
}

std::string GUISettings::GetBool(int val) { return val != 0 ? "Enabled" : "Disabled"; }

std::string GUISettings::LevelText(float value) {
  // Catches values that would otherwise be labelled "0%". Above that the fraction is cut off, not
  // rounded: 0.559 gives "55%".
  if (value < 0.01f) return "Off";
  return fmt::format("{0}%", static_cast<int>(value * 100.0f));
}

std::string GUISettings::RenderScaleText(float value) {
  return fmt::format("Render Scale ({0}%)", static_cast<int>(value * 100.0f));
}

// Needs a live ConfirmationDialog. Cancel has to hide the dialog itself; Delete goes on to reload
// the scene.
void GUISettings::AskToDeleteSave() {
  ConfirmationDialog::Instance->ShowDialog(
      "Delete Save?\nThis action cannot be undone",
      {{[this] { DeleteSave(); }, Palette::DELETE, "Delete"},
       {[] { ConfirmationDialog::Instance->HideDialog(); }, Palette::CANCEL, "Cancel"}});
}

// The menu reloads behind the cover and starts on a fresh save; the preferences stay.
void GUISettings::DeleteSave() {
  // A failed deletion is swallowed, so the button update and the reload below still run.
  try {
    System::SaveSystem::DeleteSave();
  } catch (const std::exception&) {
    // The reloaded menu makes a readable save or runs on a default record.
  }
  // Dereferenced without a check because this is reached only through the dialog that this
  // button's own listener opens.
  engine::Button& button = *Save.DeleteSaveButton;
  if (auto* label = button.gameObject().GetComponentInChildren<engine::Text>(true)) {
    label->text = "Save deleted";
    label->color = Palette::INK;  // readable on the light colour the button turns
  }
  if (auto* image = button.gameObject().GetComponent<engine::Image>()) image->color = engine::Color{0.9058824f, 0.9372549f, 0.9647059f, 1};
  // Blocks a second press while the scene is loading.
  button.interactable = false;
  System::LoadingSystem::Instance->LoadScene(System::LoadingSystem::CurrentScene);
}

}  // namespace GUI::Menu
