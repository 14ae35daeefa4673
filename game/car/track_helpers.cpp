#include "game/car/track_helpers.hpp"

#include <cmath>

#include "engine/physics/rigid_body.hpp"
#include "engine/screen/input.hpp"
#include "game/car/laps.hpp"

void JShowDirection::describe(engine::ClassBuilder<JShowDirection>& c) {
  c.field("finish", &JShowDirection::finish).field("car", &JShowDirection::car);
}

void JShowDirection::frame() {
  const JFinish* line = finish ? finish->get<JFinish>() : nullptr;
  if (!line || !car) return;
  engine::Vec3 d = line->Target() - car->position();
  d.y = 0;
  if (glm::dot(d, d) < 0.1f) return;
  // Our forward is +z; the library's look-at looks along -z.
  const engine::Quat look = glm::quatLookAtRH(-glm::normalize(d), engine::Vec3(0, 1, 0));
  // Relative to the car, whose child the arrow is: the car's turn undone first, so that the arrow
  // also points true on a car that leans.
  object()->set_local_rotation(glm::inverse(car->rotation()) * look);
}

void JTeleport::describe(engine::ClassBuilder<JTeleport>& c) { c.field("dest", &JTeleport::dest); }

void JTeleport::trigger_enter(engine::SceneObject& other) {
  engine::SceneObject* body = body_owner(other);
  if (!body || !dest) return;
  const engine::Vec3 to = dest->position();
  body->set_position(engine::Vec3(to.x, body->position().y + 0.1f, to.z));
}

void JFlipBack::frame() {
  const auto* input = engine::Input::current();
  if (!input || !input->key_went_down("r")) return;
  engine::SceneObject* car = object();
  if (auto* body = car->get<engine::RigidBody>()) {
    body->set_velocity(engine::Vec3(0.0f));
    body->set_angular_velocity(engine::Vec3(0.0f));
  }
  // The heading: the angle of the car's forward about the vertical, from +z towards +x.
  const engine::Vec3 f = car->local_rotation() * engine::Vec3(0, 0, 1);
  float heading = glm::degrees(std::atan2(f.x, f.z)) + input->axis("Horizontal") * 5;
  heading = std::fmod(std::fmod(heading, 360.0f) + 360.0f, 360.0f);
  car->set_local_rotation(glm::angleAxis(glm::radians(heading), engine::Vec3(0, 1, 0)));
  car->set_local_position(car->local_position() + engine::Vec3(0, 1, 0));
}

void JCollateralDamage::describe(engine::ClassBuilder<JCollateralDamage>& c) {
  c.field("forceFactor", &JCollateralDamage::forceFactor)
      .field("yOffset", &JCollateralDamage::yOffset)
      .field("impactFactor", &JCollateralDamage::impactFactor);
}

void JCollateralDamage::contact_enter(const engine::Contact& contact) {
  if (!enabled()) return;
  const float speed = glm::length(contact.relative_velocity);
  if (speed <= impactFactor) return;
  engine::SceneObject* prop = object();
  auto* body = prop->get<engine::RigidBody>();
  if (!body) {
    engine::warn_once(prop->name + ": JCollateralDamage needs a RigidBody; the prop stays put");
    return;
  }
  prop->set_position(prop->position() + engine::Vec3(0, yOffset, 0));
  body->kinematic = false;
  const engine::Vec3 push = contact.relative_velocity * forceFactor;
  const engine::Vec3 at =
      (contact.points.empty() ? prop->position() : contact.points.front().point) + engine::Vec3(0, yOffset, 0);
  // A push at a point: along the hit, and a turn about the body's middle.
  body->add_force(push);
  body->add_torque(glm::cross(at - prop->position(), push));
  body->add_force(engine::Vec3(0, speed, 0));
  // Once: the prop is the physics' from now on.
  set_enabled(false);
}
