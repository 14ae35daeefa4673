// The speed lever and the brake button under a finger, and the lever's picture. Reads every
// listed touch each frame: a touch that begins on "Brakes" presses the brake button; a touch on
// the lever's own rectangle (this object's screen texture) takes the lever and moves it between
// its stops. That rectangle is the touch area, made well larger than the drawn lever so that a
// quick flick past either stop still reaches it. What a finger does goes straight into the
// driver's controls (driver_controls.hpp); every frame the knob "Accel" and the lever's
// background then show what the controls hold, whichever way they were set (a finger, a key, the
// controller, a script), and a press of the brake button by any way sounds the brake.
// Owns the knob's place and the background's picture; the lever's value is the controls'.
#pragma once
#include "engine/core/engine.hpp"

class Drag : public engine::Behaviour {
 public:
  // The knob's place at the lever's stops, in viewport units.
  static constexpr float kBottom = 0.14f, kTop = 0.34f;

  float startvalue = kBottom;
  float yval = kBottom;
  bool ishold = false;
  engine::ObjectRef Accelator, Basetexturebackground, Brake;

  static void describe(engine::ClassBuilder<Drag>& c);
  void first_frame() override;
  void frame() override;

 private:
  void read_touches();
  void show_controls();
  // What the picture shows now: the lever's travel, the brake, the brake presses it has sounded.
  float shown_lever_ = 0;
  bool shown_brake_ = true;
  int sounded_presses_ = 0;
};
