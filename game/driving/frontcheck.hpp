// The train's front sensor: a small trigger at the head of the train that names the stop-zone
// front volume it is in, reports an overrun into a zone's border volume, and 3.25 s after each
// entry into a front volume checks whether the stop was counted. Reaches the level referee only
// through `Leveltarget::mee`, and only while one is published.
#pragma once
#include <memory>

#include "engine/core/engine.hpp"

class frontcheck : public engine::Behaviour {
 public:
  // Name of the stop-zone front volume the front sensor is in; empty or null when none.
  static inline engine::Text Frontname;

  static void describe(engine::ClassBuilder<frontcheck>& c);
  void trigger_enter(engine::SceneObject& other) override;
  void trigger_exit(engine::SceneObject& other) override;
  void Checkfinish();
};
