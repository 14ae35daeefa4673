/*
 * Sets the enabled state of each behaviour among the object's components, skipping the others.
 */
#include "game/levelflow/failscreen_switch.hpp"

void switch_fail_screen(engine::SceneObject* levelfail, bool on) {
  if (!levelfail) return;
  for (const auto& c : levelfail->components())
    if (engine::Behaviour* b = c->as_behaviour()) b->set_enabled(on);
}
