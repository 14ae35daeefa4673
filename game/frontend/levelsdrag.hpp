// The level strip's drag: a press that starts on the strip (on any of its level buttons) is
// followed until it ends, and while the finger is held well to the right of where it came down
// the strip creeps to the right. Turning between the strip's halves is the page-turn buttons'
// work; this only answers a finger that tries to drag. Moves `Parent` and nothing else.
#pragma once
#include "engine/core/engine.hpp"

class Levelsdrag : public engine::Behaviour {
 public:
  engine::Vec2 pos1{0.0f}, pos2{0.0f};
  bool ishold = false;
  // The object the drag moves, set in the scene (the strip).
  engine::ObjectRef Parent;

  static void describe(engine::ClassBuilder<Levelsdrag>& c);
  void frame() override;

 private:
  bool press_on_strip(engine::Vec2 at) const;
};
