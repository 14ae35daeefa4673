// Camera triggers along the track. For now only its game flags.
#pragma once
#include <memory>

#include "engine/core/engine.hpp"

class Camcheck : public engine::Behaviour {
 public:
  // The train is in a tunnel section.
  static inline bool issubway = false;
  // The train passed a near-finish volume.
  static inline bool isnearfinish = false;
};
