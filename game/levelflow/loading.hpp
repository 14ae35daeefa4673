// The loading screen. For now only its game flag.
#pragma once
#include <memory>

#include "engine/core/engine.hpp"

class loading : public engine::Behaviour {
 public:
  // The level scene the loading screen waits for ("LEVEL" + number).
  static inline engine::Text levelname;
};
