#include "game/state/level.hpp"

#include "engine/core/scene_start.hpp"

Level& level() {
  // Its fields are the game flags' addresses (game_flags.cpp), so it never moves.
  static Level the_level;
  return the_level;
}

void begin_level() {
  // Kept in place, not replaced: the flags registry points at the fields.
  DriverControls& c = level().controls;
  c = DriverControls{};
  level().speed.begin();
}

void register_level_start() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  engine::on_scene_start(begin_level);
}
