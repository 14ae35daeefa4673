// Behaviours of the Screentest scene, which exists to exercise the screen layer: a text sized by
// a divisor of the screen width, a starter of the hint fingers, and a GUI panel whose button and
// repeat button count their presses. The game never uses them.
#pragma once
#include "engine/core/engine.hpp"

// Sets its screen text's font size to the screen width divided by `Divisor` on its first frame.
class Textsize : public engine::Behaviour {
 public:
  int Divisor = 40;
  static void describe(engine::ClassBuilder<Textsize>& c);
  void first_frame() override;
};

// In its first every-frame call (after every first frame, so the fingers are published) starts
// both hint fingers, as the level set-up and the help triggers do.
class Hintstarter : public engine::Behaviour {
 public:
  bool Started = false;
  static void describe(engine::ClassBuilder<Hintstarter>& c);
  void frame() override;
};

// Draws a GUI button at (Left, Top, 200, 80) and a repeat button below it, counting what they report.
class Guiprobe : public engine::Behaviour {
 public:
  int Clicks = 0, Holds = 0;
  float Left = 40, Top = 40;
  static void describe(engine::ClassBuilder<Guiprobe>& c);
  void gui() override;
};
