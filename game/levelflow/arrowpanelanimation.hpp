// A scrolling arrow panel: every physics step one material of its object's mesh renderer gets a
// texture offset that follows the game clock, so it stands still at time scale 0.
#pragma once
#include "engine/core/engine.hpp"

class ArrowPanelAnimation : public engine::Behaviour {
 public:
  float AnimationSpeed = 1;
  bool ToLeft = false, backward = false, front = false;
  float offset = 0;
  int indexValue = 0;

  static void describe(engine::ClassBuilder<ArrowPanelAnimation>& c);
  void physics_step() override;
};
