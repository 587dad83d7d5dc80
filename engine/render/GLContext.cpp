/*
 * Numbers GL contexts from 1, never reusing a number, so old handles stay unowned.
 */
#include "engine/render/GLContext.h"

namespace engine::gl {
namespace {
std::uint64_t gCurrent = 0;
std::uint64_t gNext = 1;
}  // namespace

std::uint64_t CurrentGeneration() { return gCurrent; }
void BeginContext() { gCurrent = gNext++; }
void EndContext() { gCurrent = 0; }

}  // namespace engine::gl
