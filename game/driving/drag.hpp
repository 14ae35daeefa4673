// The speed lever and brake button. For now only its game flags.
#pragma once
#include <memory>

#include "engine/core/engine.hpp"

class Drag : public engine::Behaviour {
 public:
  // Lever position above its bottom stop, 0 to 0.2 viewport units.
  static inline float diffvalue = 0;
  // The train is braking.
  static inline bool Isbrake = false;
  // The braking comes from the brake button (the strong brake).
  static inline bool Issteambrake = false;
};
