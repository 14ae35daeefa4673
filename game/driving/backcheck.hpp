// The train's back sensor: a small trigger at the tail of the train that names the stop-zone
// back volume it is in.
#pragma once
#include <memory>

#include "engine/core/engine.hpp"

class Backcheck : public engine::Behaviour {
 public:
  // Name of the stop-zone back volume the back sensor is in; empty or null when none.
  static inline engine::Text Backname;

  void trigger_enter(engine::SceneObject& other) override;
  void trigger_exit(engine::SceneObject& other) override;
};
