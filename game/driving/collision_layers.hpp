// The train's global collision settings, set by the driven tyre and by the other tyres on their
// first frame: thrown wreckage (layer 8) passes through the level (layer 0) but still meets
// other wreckage. Touches only the physics module's layer matrix.
#pragma once

void apply_train_collision_layers();
