/*
 * Tells the physics module that the rails need recomputing whenever a vehicle or set changes, by
 * marking the object it sits on. Nothing moves here.
 */
#include "engine/physics/rail_vehicle.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigid_body.hpp"

namespace engine {

void RailVehicle::describe(ClassBuilder<RailVehicle>& c) {
  c.field("radius", &RailVehicle::radius).field("skid_friction", &RailVehicle::skid_friction);
}

void RailVehicle::ready() {
  // Mass, forces and velocity are read from a body on the same object, so it is added before the
  // marking.
  if (object() && !object()->get<RigidBody>()) object()->add<RigidBody>();
  if (Physics* p = physics(); p && object()) p->mark_rails_changed(*object());
}
void RailVehicle::activation_changed(bool) {
  if (Physics* p = physics(); p && object()) p->mark_rails_changed(*object());
}
void RailVehicle::detached() {
  if (Physics* p = physics(); p && object()) p->mark_rails_changed(*object());
}

void RailSet::activation_changed(bool) {
  if (Physics* p = physics(); p && object()) p->mark_rails_changed(*object());
}

}  // namespace engine
