// Drives the player's train: torque, brakes and the station stop. For now only
// its game flags; the driving comes with the physics.
#pragma once
#include <memory>

#include "engine/core/engine.hpp"

class Move : public engine::Behaviour {
 public:
  // Speed figure: the driven tyre's squared speed, truncated, halved in integer arithmetic.
  static inline int Speed = 0;
  // Number of the last confirmed stop zone (1 to 3); 0 before the first.
  static inline int finishcount = 0;
  // True from a stop's confirmation to its release.
  static inline bool changecamera = false;
  // The current stop attempt failed (overrun, or no stop counted in time).
  static inline bool iscrashed = false;
};
