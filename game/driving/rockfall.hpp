// A rockfall beside the line: when the player's train body (tag "Playerbody") enters its trigger,
// every child of `Objects` becomes a heavy falling body, and `Timespan` seconds of game time later
// each is made kinematic where it is, landed or not, and stays a fixed obstacle. Owns only the
// bodies of those rocks.
#pragma once
#include "engine/core/engine.hpp"

class Rockfall : public engine::Behaviour {
 public:
  // Authored: the parent of the rocks, and seconds from the drop to the freeze.
  engine::ObjectRef Objects;
  int Timespan = 3;

  static void describe(engine::ClassBuilder<Rockfall>& c);
  void trigger_enter(engine::SceneObject& other) override;
  void Freeze();
};
