// The driving camera. For now only its game flags.
#pragma once
#include <memory>

#include "engine/core/engine.hpp"

class camfollow : public engine::Behaviour {
 public:
  // Current view: 1 to 5 the player's, 6 the station view.
  static inline int camview = 0;
  // The player's last view, to return to.
  static inline int previouscam = 0;
  // Height of the camera above the train.
  static inline float height = 6;
  // Orbit angle around the train, in degrees.
  static inline float angle = 0;
};
