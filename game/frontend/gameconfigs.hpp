// Start-up object that survives every scene. For now only its published instance.
#pragma once
#include <memory>

#include "engine/core/engine.hpp"

class GameConfigs : public engine::Behaviour {
 public:
  static inline std::shared_ptr<GameConfigs> mee;

  // Published on creation, before any first frame.
  void created() override { mee = self<GameConfigs>(); }
};
