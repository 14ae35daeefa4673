/*
 * Keeps the process-wide master volume, which starts at 1 and is clamped whenever it is set.
 */
#include "engine/audio/volume.hpp"

#include <algorithm>

namespace engine {
namespace {
float g_volume = 1.0f;
}

float master_volume() { return g_volume; }
void set_master_volume(float v) { g_volume = std::clamp(v, 0.0f, 1.0f); }

}  // namespace engine
