// Sizes the screen texture of the object "loading" to the whole screen, centred on that object's
// position (at viewport (0.5, 0.5) it covers the screen), once, on its first frame. Touches only
// that texture's inset.
#pragma once
#include "engine/core/engine.hpp"

class dummyload : public engine::Behaviour {
 public:
  // The object "loading", found on the first frame (a handle, so a destroyed one reads as none).
  engine::ObjectRef load;

  void first_frame() override;
};
