// A passenger on a platform (tag "character" + stop number): hidden for the goods trains; while
// the counted stop (`Move.finishcount`) is its own it walks ahead at 1.5 m per second of game
// time playing its walk clip "Z_SUIT2", and `destroytime` seconds after it set off it is hidden.
// Moves and hides only its own object and plays only its own clips.
#pragma once
#include "engine/core/engine.hpp"

class moveto : public engine::Behaviour {
 public:
  // Authored: seconds a passenger walks before it is hidden.
  float destroytime = 5;

  static void describe(engine::ClassBuilder<moveto>& c);
  void first_frame() override;
  void frame() override;

 private:
  engine::Routine wait();
  bool waiting_ = false;
  // Read from its tag and name once: the stop it boards at (0: none), and whether it is "Incha",
  // whose face ("default") shows at the second stop.
  int stop_ = 0;
  bool incha_ = false;
  engine::ObjectRef face_;
};
