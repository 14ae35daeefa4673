// The train's sounds. For now only its published instance.
#pragma once
#include <memory>

#include "engine/core/engine.hpp"

class Audiomanager : public engine::Behaviour {
 public:
  static inline std::shared_ptr<Audiomanager> mee;

  // Published on its first frame.
  void first_frame() override { mee = self<Audiomanager>(); }
};
