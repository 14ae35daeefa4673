/*
 * Collects the forces, torques and velocities given to a body until a fixed step takes them, and
 * marks its object when the body changes. Whether a call comes inside a step decides which store
 * it joins; begin_step turns both stores into the pending values.
 */
#include "engine/physics/rigid_body.hpp"

#include <algorithm>

#include "engine/core/runtime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/physics.hpp"

namespace engine {

void RigidBody::describe(ClassBuilder<RigidBody>& c) {
  c.field("mass", &RigidBody::mass)
      .field("drag", &RigidBody::drag)
      .field("angular_drag", &RigidBody::angular_drag)
      .field("max_angular_velocity", &RigidBody::max_angular_velocity)
      .field("use_gravity", &RigidBody::use_gravity)
      .field("kinematic", &RigidBody::kinematic)
      .field("centre_of_mass", &RigidBody::centre_of_mass)
      .field("interpolate", &RigidBody::interpolate);
}

float RigidBody::speed() const { return glm::length(velocity_); }

void RigidBody::set_velocity(const Vec3& v) {
  velocity_ = v;
  velocity_written_ = true;
}

void RigidBody::set_angular_velocity(const Vec3& w) {
  angular_velocity_ = w;
  angular_velocity_written_ = true;
}

namespace {
// Inside a step a force acts over the next one; outside, for the frame's (scaled) time.
float push_time() {
  // Negative means "for the next step", also used when no runtime exists. A frame time of 0 is
  // still a push, of nothing.
  if (!Runtime::exists()) return -1;
  const Clock& c = Runtime::current().clock;
  return c.in_physics() ? -1 : c.frame_time();
}
}  // namespace

void RigidBody::add_linear(const Vec3& f) {
  const float t = push_time();
  if (t < 0)
    step_force_ += f;
  else
    push_ += f * t;
}

void RigidBody::add_angular(const Vec3& torque) {
  const float t = push_time();
  if (t < 0)
    step_torque_ += torque;
  else
    turn_push_ += torque * t;
}

void RigidBody::begin_step(float share, float dt) {
  share = std::clamp(share, 0.0f, 1.0f);
  // A force of 60 over a 0.04 s frame stores a push of 2.4. With two steps of 0.02 s, share 1/2
  // gives 60 and leaves 1.2, then share 1 gives 60 and leaves none. dt must not be zero.
  pending_force_ = step_force_ + push_ * (share / dt);
  pending_torque_ = step_torque_ + turn_push_ * (share / dt);
  push_ *= 1 - share;
  turn_push_ *= 1 - share;
  step_force_ = step_torque_ = Vec3(0.0f);
}

void RigidBody::add_relative_force(const Vec3& f) { add_linear(object() ? object()->rotation() * f : f); }

void RigidBody::add_relative_torque(const Vec3& t) { add_angular(object() ? object()->rotation() * t : t); }

void RigidBody::add_explosion_force(float force, const Vec3& centre, float radius, float upwards_modifier) {
  if (!object() || radius <= 0) return;
  const Vec3 from = centre - Vec3(0, upwards_modifier, 0);
  Vec3 d = object()->position() - from;
  float dist = glm::length(d);
  // Reach is measured from the true centre, but direction and falloff from the lowered one. At 4 m
  // level distance, lowered by 3, with radius 10, the distance is 5 and half the force acts,
  // tilted upwards.
  if (glm::length(object()->position() - centre) > radius) return;
  Vec3 dirn = dist > 1e-5f ? d / dist : Vec3(0, 1, 0);
  float falloff = 1 - std::min(dist / radius, 1.0f);
  add_linear(dirn * (force * falloff));
}

void RigidBody::ready() {
  if (Physics* p = physics(); p && object()) p->mark_changed(*object());
}
void RigidBody::activation_changed(bool) {
  if (Physics* p = physics(); p && object()) p->mark_changed(*object());
}
void RigidBody::detached() {
  if (Physics* p = physics(); p && object()) p->mark_changed(*object());
}
void RigidBody::hierarchy_changed() {
  if (Physics* p = physics(); p && object()) p->mark_changed(*object());
}

}  // namespace engine
