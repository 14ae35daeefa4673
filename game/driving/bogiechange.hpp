// Shows only the chosen train's wagons. For now only its published instance.
#pragma once
#include <memory>

#include "engine/core/engine.hpp"

class Bogiechange : public engine::Behaviour {
 public:
  static inline std::shared_ptr<Bogiechange> mee;

  // Published on its first frame.
  void first_frame() override { mee = self<Bogiechange>(); }
};
