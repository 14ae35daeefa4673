// Fits every direct child's screen texture to the screen width once, on its object's first frame.
#pragma once
#include "engine/core/engine.hpp"

class Texturescale : public engine::Behaviour {
 public:
  void first_frame() override;
};
