#pragma once
// The engine modules the game runs on, added in frame order: the window and renderer, input,
// physics, UI, audio and the advertising stand-in with its card.

#include "app/CommandLine.h"

namespace engine {
class Engine;
class RenderModule;
}  // namespace engine

namespace app {

struct Runtime {
  engine::RenderModule* render = nullptr;
};

// Throws engine::WindowError when a real window cannot be opened, engine::ContentError for a
// broken input script.
Runtime AddRuntime(engine::Engine& engine, const Options& options);

}  // namespace app
