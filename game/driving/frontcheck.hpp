// The train's front sensor: a small trigger at the head of the train that names the stop-zone
// front volume it is in, reports an overrun into a zone's border volume, and 3.25 s after each
// entry into a front volume checks whether the stop was counted. An overrun goes to the referee
// with its reason: the speeds into the stop and at its end, read from the driven tyre ("Maintyre"),
// and whether the stop held the train (Move's `frontobj`). Reaches the level referee only through
// `Leveltarget::mee`, and only while one is published.
#pragma once
#include <memory>

#include "engine/core/engine.hpp"
#include "game/levelflow/fail_reason.hpp"
#include "game/levelflow/stop_advice.hpp"

class frontcheck : public engine::Behaviour {
 public:
  // Name of the stop-zone front volume the front sensor is in; empty or null when none.
  static inline engine::Text Frontname;

  static void describe(engine::ClassBuilder<frontcheck>& c);
  void trigger_enter(engine::SceneObject& other) override;
  void trigger_exit(engine::SceneObject& other) override;
  void Checkfinish();

 private:
  // The driven tyre's speed now (m/s), 0 without one.
  float train_speed() const;
  // Why running into the end of stop `stop` lost the run, with the speeds measured.
  FailReason overrun(int stop) const;
  engine::KeptRef tyre_ = engine::KeptRef::tagged("Maintyre");
  // The stop's own limit, read as the readout reads it.
  mutable stop_advice::Watch advice_;
  float entry_speed_ = 0;  // the tyre's speed as the front came into the stop
};
