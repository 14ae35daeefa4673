/*
 * Registers the component classes of bodies, colliders, rails and wheels by name, then three
 * object properties whose callbacks read their values from an object's components.
 */
#include "engine/core/class_registry.hpp"
#include "engine/core/object_properties.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rail_vehicle.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/track_piece.hpp"
#include "engine/physics/wheel.hpp"

namespace engine {

void register_physics_classes() {
  auto& c = classes();
  c.add<RigidBody>("RigidBody");
  c.add<BoxCollider>("BoxCollider");
  c.add<SphereCollider>("SphereCollider");
  c.add<CapsuleCollider>("CapsuleCollider");
  c.add<CylinderCollider>("CylinderCollider");
  c.add<TrackPiece>("TrackPiece");
  c.add<RailVehicle>("RailVehicle");
  c.add<RailSet>("RailSet");
  c.add<Wheel>("Wheel");
  // An object without a body gives an empty optional, not 0, so that having no speed and standing
  // still stay apart; rpm and grounded do the same for objects without a wheel.
  add_object_property("speed", [](const SceneObject& o) -> std::optional<nlohmann::json> {
    const RigidBody* b = o.get<RigidBody>();
    if (!b) return std::nullopt;
    return readable(b->speed());
  });
  add_object_property("rpm", [](const SceneObject& o) -> std::optional<nlohmann::json> {
    const Wheel* w = o.get<Wheel>();
    if (!w) return std::nullopt;
    return readable(w->rpm());
  });
  add_object_property("grounded", [](const SceneObject& o) -> std::optional<nlohmann::json> {
    const Wheel* w = o.get<Wheel>();
    if (!w) return std::nullopt;
    return w->grounded();
  });
}

}  // namespace engine
