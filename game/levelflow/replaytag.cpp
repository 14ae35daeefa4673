/*
 * Fits its object to the screen width and shows it only if a replay is playing on the first frame.
 */
#include "game/levelflow/replaytag.hpp"

#include "engine/app/replay.hpp"
#include "game/layout/screen_parts.hpp"

void Replaytag::first_frame() {
  const engine::Replays* replays = engine::Replays::current();
  const bool replaying = replays && replays->playing();
  fit_to_screen_width(object());
  object()->set_active(replaying);
}
