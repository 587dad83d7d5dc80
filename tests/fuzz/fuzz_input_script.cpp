// An input script of any content: events, or one ContentError.

#include <string>

#include "FuzzTarget.h"
#include "engine/core/ContentError.h"
#include "engine/core/Json.h"
#include "engine/input/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const engine::Json json = engine::ParseJson(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
    engine::ScriptedInput::Parse(json, "fuzz.json");
  } catch (const engine::ContentError&) {
  }
  return 0;
}
