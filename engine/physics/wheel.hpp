// A wheel of a free body: on an object below (or on) the object that carries the RigidBody, it
// holds the body up on a sprung suspension and passes drive, braking and grip to the ground. The
// physics casts a ray each fixed step from the wheel's object straight down its own up axis; the
// suspension runs from there (fully compressed: the wheel's centre at the object) down
// `suspension_travel` (fully extended). The wheel rolls along its object's forward (+z) turned by
// `steer_angle` about its up axis (positive turns towards +x, to the right), about its object's
// x axis. Plain data: wheels.cpp steps it with the body, and writes what is read back here.
//
// Units: metres, kilograms, newtons, seconds; torques in newton metres. Everything acts per
// unit of game time over each fixed step, so nothing depends on the frame rate.
#pragma once
#include "engine/core/class_registry.hpp"
#include "engine/core/component.hpp"
#include "engine/core/values.hpp"

namespace engine {

class Wheel : public Component {
 public:
  float radius = 0.3f;
  float mass = 20;  // of the wheel alone: its spin's inertia is that of a disc, mass * radius^2 / 2
  float suspension_travel = 0.2f;
  // Spring force per metre of compression beyond its relaxed point, and damper force per metre
  // per second of compression speed. The spring is relaxed at `spring_target` of the travel
  // (0: fully extended, 1: fully compressed) and never pulls.
  float spring = 35000;
  float damper = 4500;
  float spring_target = 0.5f;
  // Grip along and across the rolling direction: the largest friction force as a multiple of the
  // load on the wheel (1: a dry road; 0.1: ice). Along and across share one budget (an ellipse),
  // so a wheel that spins or locks loses its sideways grip too.
  float forward_stiffness = 1;
  float side_stiffness = 1;
  float motor_torque = 0;  // drives the wheel's spin, positive forwards
  float brake_torque = 0;  // the most the brake can hold against the wheel's spin (>= 0)
  float steer_angle = 0;   // degrees

  // Read back after each step.
  float rpm() const;                    // signed, of the wheel's own spin: positive rolls forwards
  float spin() const { return spin_; }  // radians per second
  bool grounded() const { return grounded_; }
  // Where the ray met the ground and the ground's normal there, in world space; only while grounded.
  Vec3 contact_point() const { return contact_point_; }
  Vec3 contact_normal() const { return contact_normal_; }

  static void describe(ClassBuilder<Wheel>& c);

  // For the physics module.
  float spin_ = 0;
  bool grounded_ = false;
  Vec3 contact_point_{0.0f}, contact_normal_{0, 1, 0};

 private:
  void ready() override;
};

}  // namespace engine
