// Cargo transfer at stops. For now only its published instance.
#pragma once
#include <memory>

#include "engine/core/engine.hpp"

class Goodstransfer : public engine::Behaviour {
 public:
  static inline std::shared_ptr<Goodstransfer> mee;

  // Published on its first frame.
  void first_frame() override { mee = self<Goodstransfer>(); }
};
