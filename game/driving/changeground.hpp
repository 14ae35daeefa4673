// The menu scene's ground plane: its texture is "Levelspage" tiled 5 x 5 while the level select
// page is open (`Menu.inlevel`) and "Grass" tiled 50 x 50 otherwise. Touches only the first
// material of its own renderer.
#pragma once
#include "engine/core/engine.hpp"

class changeground : public engine::Behaviour {
 public:
  void frame() override;
};
