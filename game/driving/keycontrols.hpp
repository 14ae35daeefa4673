// Keys and game controllers on the driver's controls (driver_controls.hpp), which they write
// directly, as a finger on the lever does: a press of Up or Down (W, S, the pad's d-pad) moves the
// speed lever one step; held, it moves on smoothly after a moment; the left stick's vertical axis
// and the triggers move it at a rate set by how far they are pushed. Space (A) presses the brake
// button, Left and Right (A, D, the shoulders) ask for a throw of the points, C (Y) for the next
// camera view; Escape (Start) works the pause button, or the pause menu's close button while it is
// open. Nothing happens while the level keeps the controls off the screen, as a finger would find
// nothing to press.
// Rates are per second of real time, as a finger moves, whatever the game's time scale.
// Owns only what it remembers of the keys between frames; the one table of bindings is in the .cpp.
#pragma once
#include "engine/core/engine.hpp"

class Keycontrols : public engine::Behaviour {
 public:
  static constexpr float kStep = 0.02f;      // lever travel per press, a tenth of the lever
  static constexpr float kHoldDelay = 0.3f;  // real seconds before a held key moves on smoothly
  static constexpr float kRate = 0.2f;       // lever travel per real second: held key, full stick
  static constexpr float kStickDeadZone = 0.2f, kTriggerDeadZone = 0.1f;

  void frame() override;

 private:
  void drive_lever(float real_dt);
  void press_controls();
  bool holding_lever_ = false;  // a key or the stick has the lever in hand
  float held_for_ = 0;          // real seconds the lever keys have been held
};
