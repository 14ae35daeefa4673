// The speed lever and the brake button. Reads every listed touch each frame: a touch that begins
// on "Brakes" gives the strong brake and drops the knob "Accel" to the bottom stop; a touch on the
// lever's own rectangle (this object's screen texture) holds and moves the knob between the stops.
// That rectangle is the touch area, made well larger than the drawn lever so that a quick flick
// past either stop still reaches it.
// Publishes the lever only through its three flags, which the train reads every frame.
#pragma once
#include <memory>

#include "engine/core/engine.hpp"

class Drag : public engine::Behaviour {
 public:
  // Lever position above its bottom stop, 0 to 0.2 viewport units.
  static inline float diffvalue = 0;
  // The train is braking.
  static inline bool Isbrake = false;
  // The braking comes from the brake button (the strong brake).
  static inline bool Issteambrake = false;

  static constexpr float kBottom = 0.14f, kTop = 0.34f;

  float startvalue = kBottom;
  float yval = kBottom;
  bool ishold = false;
  engine::ObjectRef Accelator, Basetexturebackground, Brake;

  static void describe(engine::ClassBuilder<Drag>& c);
  void first_frame() override;
  void frame() override;

 private:
  void show_background(const char* texture);
  void move_knob(float y);
};
