// The train's back sensor. For now only its game flag.
#pragma once
#include <memory>

#include "engine/core/engine.hpp"

class Backcheck : public engine::Behaviour {
 public:
  // Name of the stop-zone back volume the back sensor is in; empty or null when none.
  static inline engine::Text Backname;
};
