// A stand-in for the menu scene until the real one is built: one page that names the level to play
// and a button that plays it through the loading screen. On every start it writes the first-run
// defaults of the progress store, as the menu will. Coming back from a completed level it
// chooses the next one, as the menu will. It writes `Menu.Levelnumber`, `Menu.islevelcomplete`
// and `loading.levelname` only (and those defaults), and touches only its own scene's objects.
#pragma once
#include "engine/core/engine.hpp"

class Placeholdermenu : public engine::Behaviour {
 public:
  void first_frame() override;
  void frame() override;
};
