// The train showroom page. For now only its published instance.
#pragma once
#include <memory>

#include "engine/core/engine.hpp"

class Upgradepage : public engine::Behaviour {
 public:
  static inline std::shared_ptr<Upgradepage> mee;

  // Published on creation, before any first frame.
  void created() override { mee = self<Upgradepage>(); }
};
