// A trigger volume that starts a path mover: on its first frame it switches off the `Loopmove` of
// `train`, and switches it on when the player's train body (tag "Playerbody") enters. Touches
// nothing but that one switch.
#pragma once
#include "engine/core/engine.hpp"

class Loopmove;

class traintrigger : public engine::Behaviour {
 public:
  // Authored: the object that carries the Loopmove.
  engine::ObjectRef train;

  static void describe(engine::ClassBuilder<traintrigger>& c);
  void first_frame() override;
  void trigger_enter(engine::SceneObject& other) override;

 private:
  Loopmove* mover();
};
