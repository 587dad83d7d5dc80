#pragma once
// Which GL context is current, so GPU objects made in one context are never deleted in
// another (or after it is gone). The renderer bumps the generation when it starts and stops.

#include <cstdint>

namespace engine::gl {

// 0 when no context is current.
std::uint64_t CurrentGeneration();
void BeginContext();
void EndContext();
inline bool Available() { return CurrentGeneration() != 0; }
// True when a handle made in generation g may be used (and deleted) now.
inline bool Owns(std::uint64_t g) { return g != 0 && g == CurrentGeneration(); }

}  // namespace engine::gl
