// Junction volumes and the points lever. For now only its published instance.
#pragma once
#include <memory>

#include "engine/core/engine.hpp"

class Triggercheck : public engine::Behaviour {
 public:
  static inline std::shared_ptr<Triggercheck> Mee;

  // Published on its first frame.
  void first_frame() override { Mee = self<Triggercheck>(); }
};
