// Lists every game flag and published instance once, by "Class.field", in the engine's flag
// registry, so that scripts can read and write them and `dump` can show them. The flags
// themselves live as static members of their owner classes.
#pragma once

void register_game_flags();
