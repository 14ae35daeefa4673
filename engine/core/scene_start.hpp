// Calls made each time a scene starts: the old scene's objects are gone, the new one's are built,
// and none of them has had its creation call yet. A game keeps the state of one scene's run
// outside its objects (what the driver's controls say, what holds the game's speed); this is
// where it begins that state afresh, before any object of the new scene can read it.
// Process-wide, as the class and flag registries are: registered once at start-up, made by every
// runtime. Owns only its list of calls.
#pragma once
#include <functional>

namespace engine {

void on_scene_start(std::function<void()> call);
// Made by the runtime; in the order they were registered.
void run_scene_start_calls();

}  // namespace engine
