// The state of one level run that is no single object's: the driver's controls and the owner of
// the game's speed. One of each, begun afresh at every scene start (before the new scene's
// objects are created), so nothing of a run reaches the next and no behaviour's creation order
// decides who resets them. Scenes without a level (the menu, the showroom) begin them too: the
// menu runs at full speed from its first frame.
// Owns only these two; what they mean is written in their own headers.
#pragma once
#include "game/driving/driver_controls.hpp"
#include "game/levelflow/game_speed.hpp"

struct Level {
  DriverControls controls;
  Gamespeed speed;
};

Level& level();
inline DriverControls& controls() { return level().controls; }
inline Gamespeed& game_speed() { return level().speed; }

// Registers the fresh start with the engine's scene starts; once, at start-up.
void register_level_start();
// The fresh start itself, for a test that runs a level's pieces without loading a scene.
void begin_level();
