// Keys and game controllers as fingers on the driving HUD: each binding puts a finger of its own
// on the on-screen control it stands for, so the controls, and any hint that waits for a touch on
// them, respond exactly as they do to a player's finger. A press of Up or Down (W, S, the pad's
// d-pad) moves the speed lever's knob one step; held, it moves on smoothly after a moment; the
// left stick's vertical axis and the triggers move it at a rate set by how far they are pushed.
// Every other binding is a tap held as long as its key or button: the brake button, the points
// buttons, the pause and camera buttons. Controls are found by name at each press and only a
// control whose centre is on the screen can be pressed, so hidden or missing ones are skipped.
// Rates are per second of real time, as a finger moves, whatever the game's time scale.
// Owns only its fingers; feeds them to the input model and reads the controls' places.
#pragma once
#include <array>
#include <vector>

#include "engine/core/engine.hpp"

class Keycontrols : public engine::Behaviour {
 public:
  static constexpr float kStep = 0.02f;       // viewport units per press, a tenth of the lever
  static constexpr float kHoldDelay = 0.3f;   // real seconds before a held key moves on smoothly
  static constexpr float kRate = 0.2f;        // viewport units per real second: held key, full stick
  static constexpr float kStickDeadZone = 0.2f, kTriggerDeadZone = 0.1f;
  // Fingers of our own, numbered well above any the screen gives.
  static constexpr int kFirstFinger = 1000;

  void frame() override;

 private:
  struct Finger {
    bool down = false;
    engine::Vec2 at{0.0f};  // pixels
  };
  void drive_lever(float real_dt);
  void press_controls();
  Finger lever_;
  float lever_y_ = 0;      // viewport units, where our finger holds the knob
  float pending_ = 0;      // motion asked for while the finger was still coming down
  float held_for_ = 0;     // real seconds the lever keys have been held
  std::vector<Finger> taps_;
};
