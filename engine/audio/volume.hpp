// The master volume, 0 (silent) to 1, that every audio source is scaled by. Kept apart from the
// mixer so that the game and the script runner can read and set it without an audio device.
#pragma once

namespace engine {

float master_volume();
void set_master_volume(float v);

}  // namespace engine
