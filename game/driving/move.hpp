// Drives the player's train from the driven tyre: each frame it reads the driver's controls
// (driver_controls.hpp: the lever and the brakes), sets the tyre's mass, drag and torque for
// driving, braking or crashed, publishes the speed figure, and runs the station stop: both
// sensors in one zone lock the tyre, a routine confirms the stop 3 s later, holds the train for
// the dwell and releases it. The physics settings are changed here, in the frame update, never in a step; so
// what the controls say in a frame acts in the next frame's steps, whichever behaviour wrote
// them and in whatever order the frame updates ran.
#pragma once
#include <memory>
#include <string>

#include "engine/core/engine.hpp"

namespace engine {
class RigidBody;
}

class Move : public engine::Behaviour {
 public:
  // Speed figure: the driven tyre's squared speed, truncated, halved in integer arithmetic.
  static inline int Speed = 0;
  // Number of the last confirmed stop zone (1 to 3); 0 before the first.
  static inline int finishcount = 0;
  // True from a stop's confirmation to its release.
  static inline bool changecamera = false;
  // The current stop attempt failed (overrun, or no stop counted in time).
  static inline bool iscrashed = false;

  // Braking adds drag to the tyre at these rates a second (the brake button, or the lever pulled
  // down) until it reaches kBrakeHeld; public so that the stop advice reckons with the same figures.
  static constexpr float kButtonBrakeRate = 2, kLeverBrakeRate = 0.75f, kBrakeHeld = 10;
  // The driven tyre's spin limit (rad/s) while it rolls free: with its radius, the top speed.
  static constexpr float kSpinLimit = 50;

  // Authored: the tyre drives and brakes only while this is true.
  bool start = false;
  // Torque of this frame; 0 whenever the tyre is not driving.
  float Vehiclespeed = 0;
  // The front volume that locked the tyre ("Frontcheck1" to "Frontcheck3"); empty after release.
  std::string frontobj;

  static void describe(engine::ClassBuilder<Move>& c);
  void first_frame() override;
  void frame() override;

 private:
  engine::RigidBody* body();
  void drive_step();
  void stop_zone_test();
  engine::Routine waitforcrashcheck(float dwell);
  // Releases done so far: a confirmation routine that finds the tyre turning again after a
  // release it did not see start knows its stop was already confirmed and let go.
  int releases_ = 0;
};
