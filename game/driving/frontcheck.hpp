// The train's front sensor. For now only its game flag.
#pragma once
#include <memory>

#include "engine/core/engine.hpp"

class frontcheck : public engine::Behaviour {
 public:
  // Name of the stop-zone front volume the front sensor is in; empty or null when none.
  static inline engine::Text Frontname;
};
