// The circuit's screen-mode key in the top left corner: full screen at the display's own
// resolution from a window, a window (a little smaller than the display, or 640 x 480 on a large
// one) from full screen; and the way back to the menu (Escape, or the key below it). Owns nothing
// but its few figures.
#pragma once
#include "engine/core/engine.hpp"

class JSwitchFS : public engine::Behaviour {
 public:
  engine::ResourceRef toFS, toWin;  // the key's textures while windowed and while full screen
  int winx = 0, winy = 0;
  int fsx = 0, fsy = 0, refresh = 60;

  static void describe(engine::ClassBuilder<JSwitchFS>& c);
  void first_frame() override;
  void gui() override;
};

class Circuitexit : public engine::Behaviour {
 public:
  static void describe(engine::ClassBuilder<Circuitexit>&) {}
  void frame() override;
  void gui() override;
};
