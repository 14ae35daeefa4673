// The level select page. For now only its published instance.
#pragma once
#include <memory>

#include "engine/core/engine.hpp"

class Levels : public engine::Behaviour {
 public:
  static inline std::shared_ptr<Levels> mee;

  // Published on its first frame.
  void first_frame() override { mee = self<Levels>(); }
};
