/*
 * Switches contact off between layers 0 and 8 and on within layer 8.
 */
#include "game/driving/collision_layers.hpp"

#include "engine/physics/physics.hpp"

void apply_train_collision_layers() {
  engine::Physics* p = engine::physics();
  if (!p) return;
  p->set_layer_collision(0, 8, false);
  p->set_layer_collision(8, 8, true);
}
