// A tyre of the player's train that is not driven: on its first frame it gets the train's spin
// limit and the train's global collision settings.
#pragma once
#include "engine/core/engine.hpp"

class Tyrecheck : public engine::Behaviour {
 public:
  void first_frame() override;
};
