// The game's entry into the engine: registers every behaviour class and every game flag.
// Called once by main before the engine starts (and by tests that run real scenes).
#pragma once

void register_game();
