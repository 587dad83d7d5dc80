#pragma once
// The JSON summary written at exit (--report).

#include <filesystem>
#include <functional>

#include "app/FrameStats.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"

namespace app {

// Writes the report; game code adds its own fields through `extra`. False when the file
// could not be written.
bool WriteReport(const std::filesystem::path& file, engine::Engine& engine, const FrameStats& stats,
                 const std::function<void(engine::OrderedJson&)>& extra);

}  // namespace app
