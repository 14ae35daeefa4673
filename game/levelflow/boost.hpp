// The pulsing highlights: every frame the alpha follows FadeTime / FadeMax / Timerepeat while
// FadeTime swings between 1 and an upper bound at 10 units a second of game time. `_boost` (the
// class Boost; a leading underscore is not a name for a C++ class) pulses the main colour of its
// object's mesh renderer up to 4.9, `Boost2` the colour of its screen texture up to 5.
#pragma once
#include "engine/core/engine.hpp"

struct Pulse {
  float FadeTime = 2;
  float FadeMax = 0;
  bool fadein = false;
  float Timerepeat = 0;

  void start();
  // The alpha for this frame, then FadeTime moves on by `dt` towards `upper` or 1.
  float step(float dt, float upper);
};

class Boost : public engine::Behaviour, public Pulse {
 public:
  static void describe(engine::ClassBuilder<Boost>& c);
  void first_frame() override { start(); }
  void frame() override;
};

class Boost2 : public engine::Behaviour, public Pulse {
 public:
  static void describe(engine::ClassBuilder<Boost2>& c);
  void first_frame() override { start(); }
  void frame() override;
};
