// A plain chase camera for the test track: it stays `Distance` behind and `Height` above the
// object tagged `Target` (the player's train body) and looks at a point ahead of it, easing
// towards that place so curves and slopes do not jerk the view. The level's own driving camera
// replaces it; nothing else reads or writes it.
#pragma once
#include <string>

#include "engine/core/engine.hpp"

class Chasecam : public engine::Behaviour {
 public:
  std::string Target = "Playerbody";
  float Distance = 14, Height = 5, Lookahead = 6;
  float Stiffness = 4;  // how quickly it closes the gap, per second
  static void describe(engine::ClassBuilder<Chasecam>& c);
  void first_frame() override;
  void frame() override;

 private:
  engine::KeptRef target_;
  bool placed_ = false;
};
