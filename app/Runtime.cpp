#include "app/Runtime.h"

#include <cstdlib>
#include <string_view>

#include "app/AdvertCard.h"
#include "app/CommandLine.h"
#include "engine/core/ContentError.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/input/InputModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/Advertising.h"
#include "engine/platform/Window.h"
#include "engine/core/Preferences.h"
#include "engine/render/Font.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiTypes.h"

namespace app {

namespace {

// The graphics the player chose last time, before the first frame: the settings window
// changes them while the game runs.
void ApplySavedGraphics() {
  engine::QualitySettings::SetQualityLevel(engine::Preferences::GetInt("Preset", 0));
  if (engine::Preferences::HasKey("RenderScale"))
    engine::QualitySettings::SetRenderScaleAll(engine::Preferences::GetFloat("RenderScale", 1));
}

// The desktop has no advertising network: no advert is ever ready, unless the test card is
// asked for (tests and demos) with FERROLUNE_TEST_ADVERTS=1.
bool TestAdvertsOn() {
  const char* on = std::getenv("FERROLUNE_TEST_ADVERTS");
  return on && std::string_view(on) == "1";
}

}  // namespace

Runtime AddRuntime(engine::Engine& engine, const Options& options) {
  engine::WindowOptions window;
  window.width = options.width;
  window.height = options.height;
  window.headless = options.headless;
  window.drawing = !options.noRender;
  Runtime runtime;
  runtime.render = &engine::CreateWindowAndRenderer(engine, window);
  // Every label draws with these: a broken font stops the game before anything is shown.
  engine::Font::Default(false);
  engine::Font::Default(true);
  ApplySavedGraphics();

  auto& input = engine.AddModule<engine::InputModule>();
  input.SetScreenSize(options.width, options.height);
  // The script is part of the command line: a broken one is a usage error.
  if (!options.inputScript.empty()) {
    try {
      input.LoadScript(options.inputScript);
    } catch (const engine::ContentError& e) {
      throw UsageError(e.what());
    }
  }

  engine.AddModule<engine::PhysicsModule>(engine);
  engine::RegisterUiTypes(engine.registry());
  engine.AddModule<engine::UiModule>();
  if (options.noRender) {
    // Nothing is drawn or heard: the sounds are not decoded or mixed either.
    engine::AudioOptions audio;
    audio.output = false;
    engine::CreateAudio(engine, audio);
  } else {
    engine::CreateAudio(engine);
  }
  engine.AddModule<engine::Advertising>().SetAvailable(TestAdvertsOn());
  engine.AddModule<AdvertCard>(engine);
  return runtime;
}

}  // namespace app
