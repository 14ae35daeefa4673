// Crash handling of the player's train. For now only its game flag.
#pragma once
#include <memory>

#include "engine/core/engine.hpp"

class crashcheck : public engine::Behaviour {
 public:
  // The run is lost: crash, failed stop confirmation or time-out.
  static inline bool iscrashed = false;
};
