/*
 * Sets the spin limit where there is a rigid body; the collision layers are applied with or
 * without one.
 */
#include "game/driving/tyrecheck.hpp"

#include "engine/physics/rigid_body.hpp"
#include "game/driving/collision_layers.hpp"

void Tyrecheck::first_frame() {
  if (auto* b = object()->get<engine::RigidBody>())
    b->max_angular_velocity = 50;
  else
    engine::warn_once(object()->name + ": Tyrecheck needs a RigidBody on its object");
  apply_train_collision_layers();
}
