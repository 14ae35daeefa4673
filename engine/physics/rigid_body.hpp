// A body that physics moves: mass, linear drag, angular velocity limit, gravity, the kinematic
// switch, the interpolation flag, and the forces and torques behaviours add between steps. Plain
// data: the Physics module reads it before each fixed step and writes velocity and pose after it;
// the Bullet object behind it belongs to the module and is never seen here. Forces and torques
// added from the frame update act as a continuous force over the next fixed step, then are cleared.
// A body on an object that also carries a RailVehicle is moved along the rails (rail_vehicle.hpp).
#pragma once
#include "engine/core/class_registry.hpp"
#include "engine/core/component.hpp"
#include "engine/core/values.hpp"

namespace engine {

class RigidBody : public Component {
 public:
  float mass = 1;
  // Linear drag: each step v <- v * max(0, 1 - drag * dt).
  float drag = 0;
  float angular_drag = 0.05f;
  // Spin limit in radians per second (the common default of 7 until a behaviour sets its own).
  float max_angular_velocity = 7;
  bool use_gravity = true;
  bool kinematic = false;
  // Shown poses are blended between steps (for the renderer; physics ignores it).
  bool interpolate = false;

  Vec3 velocity() const { return velocity_; }
  Vec3 angular_velocity() const { return angular_velocity_; }
  float speed() const;
  void set_velocity(const Vec3& v);
  void set_angular_velocity(const Vec3& w);

  // Continuous forces and torques, in world axes or in the object's own axes.
  void add_force(const Vec3& f) { pending_force_ += f; }
  void add_relative_force(const Vec3& f);
  void add_torque(const Vec3& t) { pending_torque_ += t; }
  void add_relative_torque(const Vec3& t);
  // A push away from `centre` (moved down by `upwards_modifier`, which lifts what it throws),
  // falling off linearly to nothing at `radius`.
  void add_explosion_force(float force, const Vec3& centre, float radius, float upwards_modifier);

  static void describe(ClassBuilder<RigidBody>& c);

  // For the Physics module.
  Vec3 pending_force_{0.0f}, pending_torque_{0.0f};
  Vec3 velocity_{0.0f}, angular_velocity_{0.0f};
  bool velocity_written_ = false, angular_velocity_written_ = false;
  void clear_pending() { pending_force_ = pending_torque_ = Vec3(0.0f); }

 private:
  void ready() override;
  void activation_changed(bool) override;
  void detached() override;
  void hierarchy_changed() override;
};

}  // namespace engine
