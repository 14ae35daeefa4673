// The one place where the level flow reaches the level fail screen: the behaviours on the scene
// object "Levelfail" are switched off when the level is created and on when the run is lost.
// It knows the fail screen only by that object's name, not by its class, and touches nothing else.
#pragma once
#include "engine/core/engine.hpp"

// Switches every behaviour on `levelfail` on or off; a null object does nothing.
void switch_fail_screen(engine::SceneObject* levelfail, bool on);
