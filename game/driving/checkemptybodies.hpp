// Cargo bookkeeping. For now only its published instance.
#pragma once
#include <memory>

#include "engine/core/engine.hpp"

class Checkemptybodies : public engine::Behaviour {
 public:
  static inline std::shared_ptr<Checkemptybodies> Mee;

  // Published on its first frame.
  void first_frame() override { Mee = self<Checkemptybodies>(); }
};
