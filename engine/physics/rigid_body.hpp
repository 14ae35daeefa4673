// A body that physics moves: mass, linear drag, angular velocity limit, gravity, the kinematic
// switch, the interpolation flag, and the forces and torques behaviours add between steps. Plain
// data: the Physics module reads it before each fixed step and writes velocity and pose after it;
// the Bullet object behind it belongs to the module and is never seen here.
//
// Forces and torques act per unit of game time, whatever the frame rate: one added inside a fixed
// step (a physics-step or contact call) acts over the next step; one added outside (the frame
// update) acts for as long as that frame lasted, its push shared evenly among the steps that
// follow, so a force added every frame is a steady force at 30, 60 or 144 frames a second.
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
  // What is shown is blended between the last two steps (off: shown as last simulated).
  bool interpolate = true;
  // Where the mass is centred, from the object's origin along its own axes (a car's low down, so
  // that it does not roll over in a bend). Taken when the physics builds the body, as it does again
  // when `kinematic` is switched.
  Vec3 centre_of_mass{0.0f};

  Vec3 velocity() const { return velocity_; }
  Vec3 angular_velocity() const { return angular_velocity_; }
  float speed() const;
  void set_velocity(const Vec3& v);
  void set_angular_velocity(const Vec3& w);

  // Continuous forces and torques, in world axes or in the object's own axes.
  void add_force(const Vec3& f) { add_linear(f); }
  void add_relative_force(const Vec3& f);
  void add_torque(const Vec3& t) { add_angular(t); }
  void add_relative_torque(const Vec3& t);
  // A push away from `centre` (moved down by `upwards_modifier`, which lifts what it throws),
  // falling off linearly to nothing at `radius`.
  void add_explosion_force(float force, const Vec3& centre, float radius, float upwards_modifier);

  static void describe(ClassBuilder<RigidBody>& c);

  // For the Physics module. `pending_*` is what acts in the step under way, set by begin_step
  // from what was added inside the last step and a share (1 / the steps this frame still holds,
  // this one included) of the push added outside steps.
  Vec3 pending_force_{0.0f}, pending_torque_{0.0f};
  Vec3 velocity_{0.0f}, angular_velocity_{0.0f};
  bool velocity_written_ = false, angular_velocity_written_ = false;
  void begin_step(float share, float dt);
  void clear_pending() { pending_force_ = pending_torque_ = Vec3(0.0f); }
  // The poses before and after the last step, which the shown pose is blended between.
  struct Pose {
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
  };
  Pose previous_pose_, current_pose_;
  bool has_step_poses_ = false;

 private:
  void ready() override;
  void activation_changed(bool) override;
  void detached() override;
  void hierarchy_changed() override;
  // Added inside a step (force) and outside, as force times the frame time (push).
  void add_linear(const Vec3& f);
  void add_angular(const Vec3& t);
  Vec3 step_force_{0.0f}, step_torque_{0.0f};
  Vec3 push_{0.0f}, turn_push_{0.0f};
};

}  // namespace engine
