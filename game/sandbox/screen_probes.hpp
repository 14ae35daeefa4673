// Behaviours of the Screentest scene, which exists to exercise the screen layer with the game's own
// parts: a text sized by a divisor of the screen width and a starter of the hint fingers (the GUI
// panel that counts presses is the sandbox's Guiprobe). The game never uses them.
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

void register_screen_probes();
