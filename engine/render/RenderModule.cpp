#include "engine/render/RenderModule.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlatformModule.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"

namespace engine {

RenderModule::RenderModule(Window* window, PlatformModule* platform) : window_(window), platform_(platform) {
  if (!platform_)
    if (Engine* e = Engine::TryCurrent()) platform_ = e->FindModule<PlatformModule>();
  if (window_ && window_->HasGL()) {
    try {
      gl_ = std::make_unique<GLRenderer>(*window_);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "renderer: %s; drawing nothing\n", e.what());
      gl_.reset();
    }
  }
  if (window_) closingSub_ = window_->Closing.Subscribe([this] { OnWindowClosing(); });
  if (platform_) screenshotSub_ = platform_->ScreenshotRequested.Subscribe([this] { screenshotPending_ = true; });
}

// A broken shader fails every frame: say so once, not sixty times a second.
void RenderModule::Report(const std::string& problem) {
  if (problem == lastProblem_) return;
  lastProblem_ = problem;
  if (!fatalError_) {
    fatalError_ = "renderer: " + problem;
    return;
  }
  std::fprintf(stderr, "renderer: %s\n", problem.c_str());
}

RenderModule::~RenderModule() {
  if (platform_) platform_->ScreenshotRequested.Unsubscribe(screenshotSub_);
  if (window_) window_->Closing.Unsubscribe(closingSub_);
  gl_.reset();
}

// The window (and its GL context) goes before this module: release the GPU side now and
// carry on as the null renderer.
void RenderModule::OnWindowClosing() {
  gl_.reset();
  if (platform_) platform_->ScreenshotRequested.Unsubscribe(screenshotSub_);
  platform_ = nullptr;
  window_ = nullptr;
}

void RenderModule::Render() {
  Engine* engine = Engine::TryCurrent();
  if (gl_ && engine) {
    gl_->BeginFrame(Screen::width(), Screen::height(), PostProcessVolume::Blend().AnyActive(), keepFrames_ || screenshotPending_);
    std::vector<Camera*>& cameras = cameras_;
    cameras.clear();
    engine->world().ForEachObjectOfType<Camera>([&cameras](Camera& c) {
      if (c.enabled()) cameras.push_back(&c);
    });
    // By depth, in creation order among equals (an insertion sort: a few cameras, no buffer).
    for (std::size_t i = 1; i < cameras.size(); ++i)
      for (std::size_t j = i; j > 0 && cameras[j - 1]->depth > cameras[j]->depth; --j) std::swap(cameras[j - 1], cameras[j]);
    bool post = false;
    for (Camera* c : cameras) {
      try {
        gl_->DrawCamera(*c);
        if (!c->targetTexture && c->allowPostProcessing) post = true;
      } catch (const std::exception& e) {
        Report("camera \"" + c->gameObject().name() + "\": " + e.what());
      }
      for (const std::string& problem : gl_->TakeProblems()) Report(problem);
    }
    painters_.Invoke(overlay_);
    try {
      gl_->FinishFrame(overlay_, post ? PostProcessVolume::Blend() : PostProcessProfile{});
      gl_->Present();
    } catch (const std::exception& e) {
      Report(e.what());
    }
  } else {
    // Painters still run, on an overlay nobody draws: the UI keeps its layout up to date.
    overlay_.SetDrawn(false);
    painters_.Invoke(overlay_);
    overlay_.SetDrawn(true);
  }
  overlay_.Clear();
  ++framesRendered_;
  // A frame drawn straight into the window cannot be read: the next one is kept for it.
  if (screenshotPending_ && (!gl_ || gl_->FrameReadable())) WriteRequestedScreenshot();
}

// F12: a time-stamped PNG in the data folder (the working folder when there is none).
void RenderModule::WriteRequestedScreenshot() {
  screenshotPending_ = false;
  Engine* engine = Engine::TryCurrent();
  std::filesystem::path dir = engine ? engine->options().dataDir : std::filesystem::path{};
  if (dir.empty()) dir = ".";
  char stamp[64];
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  std::strftime(stamp, sizeof stamp, "screenshot-%Y%m%d-%H%M%S", &tm);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Never overwrite an earlier screenshot of the same second.
  // A name taken by anything, a dangling link included, is passed over.
  std::filesystem::path file = dir / (std::string(stamp) + ".png");
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(file, ec)) && n < 1000; ++n)
    file = dir / (std::string(stamp) + "-" + std::to_string(n) + ".png");
  std::string problem;
  if (SaveScreenshot(file, &problem)) {
    std::fprintf(stderr, "screenshot: %s\n", file.string().c_str());
    ScreenshotSaved.Invoke(file);
  } else {
    std::fprintf(stderr, "screenshot: could not write %s: %s\n", file.string().c_str(), problem.c_str());
  }
}

void RenderModule::RenderCamera(Camera& camera) {
  if (!gl_) return;
  try {
    gl_->DrawCamera(camera);
  } catch (const std::exception& e) {
    Report("camera \"" + camera.gameObject().name() + "\": " + e.what());
  }
  for (const std::string& problem : gl_->TakeProblems()) Report(problem);
}

std::shared_ptr<Texture> RenderModule::CaptureFrame() {
  if (!gl_) return nullptr;
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  if (!gl_->ReadFrame(rgba, w, h)) return nullptr;
  return std::make_shared<Texture>(w, h, std::move(rgba));
}

bool RenderModule::SaveScreenshot(const std::filesystem::path& file, std::string* problem) {
  auto frame = CaptureFrame();
  if (!frame && problem) *problem = "no frame was drawn";
  return frame && frame->WritePng(file, problem);
}

RenderModule& CreateRenderer(Engine& engine, Window* window) {
  if (!engine.registry().Find<Camera>()) RegisterRenderTypes(engine.registry());
  RegisterRenderLoaders(engine.resources());
  QualitySettings::Configure(engine.project().qualityLevels);
  return engine.AddModule<RenderModule>(window, engine.FindModule<PlatformModule>());
}

RenderModule& CreateWindowAndRenderer(Engine& engine, const WindowOptions& options) {
  auto& platform = engine.AddModule<PlatformModule>(options);
  Window& window = platform.window();
  if (options.headless && options.drawing && !window.HasGL()) std::fprintf(stderr, "renderer: no GL (%s); drawing nothing\n", window.glError().c_str());
  return CreateRenderer(engine, &window);
}

}  // namespace engine
