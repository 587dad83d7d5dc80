/*
 * Keeps the volume in one file-local float, validated as it is stored, so reading needs no check.
 */
#include "engine/audio/AudioListener.h"

#include <cmath>

namespace engine {

namespace {
float g_volume = 1;
}

float AudioListener::volume() { return g_volume; }

void AudioListener::SetVolume(float value) { g_volume = std::isfinite(value) && value > 0 ? value : 0; }

}  // namespace engine
